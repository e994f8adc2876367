/*
 * Runs the hint that teaches an instrument until the player has succeeded with it once. An
 * instrument event schedules a delayed call that shows the bubble, hand and controls at a spot
 * picked to keep off the instrument's tip and the elements. From then on Update decides every
 * frame whether the hint, the hand and the turn arrows stay. The state hangs on two types:
 * `pending` for a hint still waiting and `showing` for the one on screen. Success is read from the
 * drop in elements left, and it alone sets the saved flag, so a hint that merely timed out can
 * come again.
 */
#include "game/presentation/InstrumentHintController.h"

#include <algorithm>
#include <array>
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "game/core/SaveKeys.h"
#include "framework/core/SaveManager.h"
#include "game/core/events/EarEvents.h"
#include "framework/input/InputManager.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/ElementReach.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(InstrumentHintController);

using fw::NonParameterizedAction;
using fw::PubSubManager;

namespace {
// Built by one helper for both registering and unregistering, so that the removal names the same
// method and object as the registration.
NonParameterizedAction OnTurn(InstrumentHintController* c) {
    return NonParameterizedAction::Bind<&InstrumentHintController::OnTurnStarted>(c);
}
NonParameterizedAction OnEnd(InstrumentHintController* c) {
    return NonParameterizedAction::Bind<&InstrumentHintController::Hide>(c);
}
// The arrow pool holds twice this many dots: indices 0 to 6 are side 0, 7 to 13 side 1.
// MakeTurnArrow and ShowTurnArrow must agree on that layout.
constexpr int kArrowDots = 7;  // each way round

Callable<void()> OnHelp(InstrumentHintController* c) {
    return Callable<void()>::Bind<&InstrumentHintController::ToggleHelp>(c);
}

// How far a screen point lies from a rectangle (0 inside).
float DistanceTo(glm::vec2 p, glm::vec2 centre, glm::vec2 half) {
    // Each axis counts only what sticks out past the half size. With a half size of (100, 50), a
    // point (130, 90) from the centre leaves (30, 40), so a distance of 50; at (130, 20) it leaves
    // (30, 0), so 30.
    const glm::vec2 d = glm::max(glm::abs(p - centre) - half, glm::vec2(0.0f));
    return glm::length(d);
}

// The types whose flags Awake loads. None is left out because it has no save key; a type added
// here needs its own case in SaveKey too.
constexpr std::array<InstrumentType, 4> kInstruments{InstrumentType::Brush, InstrumentType::Hook, InstrumentType::Tweezers,
                                                     InstrumentType::Laser};
}  // namespace

void InstrumentHintController::GestureStep::Read(Fields& f) {
    f("position", position);
    f("scale", scale);
    f("duration", duration);
    f("ease", ease);
}

void InstrumentHintController::Hint::Read(Fields& f) {
    f("instrumentType", instrumentType);
    f("text", text);
    f("showControls", showControls);
    f("gesture", gesture);
}

// None falls through to an empty key, so callers must rule it out first: Awake walks kInstruments,
// and TrackSuccess checks for None before it saves.
std::string_view InstrumentHintController::SaveKey(InstrumentType type) {
    using K = game::HintSaveKeys;
    switch (type) {
        case InstrumentType::Brush: return K::BrushHintShown;
        case InstrumentType::Hook: return K::HookHintShown;
        case InstrumentType::Tweezers: return K::TweezersHintShown;
        case InstrumentType::Laser: return K::LaserHintShown;
        case InstrumentType::None: break;
    }
    return {};
}

void InstrumentHintController::Read(Fields& f) {
    f("hintRoot", hintRoot);
    f("bubble", bubble);
    f("text", text);
    f("hand", hand);
    f("controls", controls);
    f("turnArrow", turnArrow);
    f("helpButton", helpButton);
    f("placements", placements);
    f("keepClear", keepClear);
    f("idleTime", idleTime);
    f("turnArrowDegrees", turnArrowDegrees);
    f("hints", hints);
    // PlaceAwayFromElements takes `placements.front()` as its starting choice without a check, so
    // the list must not be empty.
    if (placements.empty()) f.Fail("placements", "should hold at least one shift");
    f("showDelay", showDelay);
    f("minShowTime", minShowTime);
    f("maxShowTime", maxShowTime);
    f("popDuration", popDuration);
    f("hideDuration", hideDuration);
}

// Loads the flags, hides the hint and the help button until they are wanted, and hooks up the
// events. What is registered here has to be undone in OnDestroy.
void InstrumentHintController::Awake() {
    for (InstrumentType t : kInstruments) shown[t] = fw::SaveManager::Load<bool>(SaveKey(t), false);
    if (GameObject* root = hintRoot.Get()) root->SetActive(false);
    PubSubManager::RegisterListener<game::ActivateNextInstrumentEvent>(OnTurn(this));
    PubSubManager::RegisterListener<game::EarLevelDoneEvent>(OnEnd(this));
    PubSubManager::RegisterListener<game::EarLevelFailedEvent>(OnEnd(this));
    if (GameObject* b = helpButton.Get()) {
        if (Button* button = b->GetComponent<Button>()) button->OnClick().Add(OnHelp(this));
        b->SetActive(false);
    }
    // The authored positions are kept because every placement is a shift from them. Shifting from
    // the current position instead would add up from one hint to the next.
    if (GameObject* b = bubble.Get()) bubbleHome = b->GetTransform().LocalPosition();
    if (GameObject* c = controls.Get()) controlsHome = c->GetTransform().LocalPosition();
    MakeTurnArrow();
}

// Builds the dots, heads and labels once under `turnArrow`; ShowTurnArrow then only moves and
// toggles them. Without that root nothing is made, and the empty `arrowDots` tells ShowTurnArrow
// to stop before it touches the heads and labels.
void InstrumentHintController::MakeTurnArrow() {
    GameObject* root = turnArrow.Get();
    if (!root) return;
    Transform* parent = &root->GetTransform();
    for (int i = 0; i < 2 * kArrowDots; ++i) {
        GameObject& dot = GameObject::Create("Turn Dot", parent);
        Image& image = dot.AddComponent<Image>();
        image.SetSprite("circle");
        // These pictures lie over the play area, so they must not catch the touches that steer the
        // instrument.
        image.SetRaycastTarget(false);
        image.SetColor(glm::vec4(1.0f, 0.93f, 0.55f, 1.0f));
        RectTransform::Of(dot).SetSizeDelta(glm::vec2(22.0f));
        arrowDots.push_back(&dot);
    }
    for (int side = 0; side < 2; ++side) {
        GameObject& head = GameObject::Create("Turn Head", parent);
        Image& image = head.AddComponent<Image>();
        image.SetSprite("triangle");
        image.SetRaycastTarget(false);
        image.SetColor(glm::vec4(1.0f, 0.93f, 0.55f, 1.0f));
        RectTransform::Of(head).SetSizeDelta(glm::vec2(58.0f, 52.0f));
        arrowHeads[side] = &head;
        GameObject& label = GameObject::Create("Turn Label", parent);
        Image& pill = label.AddComponent<Image>();
        pill.SetSprite("pill");
        pill.SetRaycastTarget(false);
        pill.SetColor(glm::vec4(0.14f, 0.09f, 0.16f, 0.75f));
        RectTransform::Of(label).SetSizeDelta(glm::vec2(210.0f, 56.0f));
        GameObject& words = GameObject::Create("Text", &label.GetTransform());
        Text& text = words.AddComponent<Text>();
        text.SetText(side == 0 ? "slide right" : "slide left");
        text.SetFontSize(34);
        text.SetRaycastTarget(false);
        RectTransform& r = RectTransform::Of(words);
        // Anchors at opposite corners with no extra size stretch the text over the whole pill, so
        // resizing the pill resizes the text's box as well.
        r.SetAnchorMin(glm::vec2(0.0f));
        r.SetAnchorMax(glm::vec2(1.0f));
        r.SetSizeDelta(glm::vec2(0.0f));
        arrowLabels[side] = &label;
    }
}

// The bindings hold a plain pointer to this component, so they have to go before it does, or a
// later event or click would call into a destroyed object.
void InstrumentHintController::OnDestroy() {
    if (GameObject* b = helpButton.Get())
        if (Button* button = b->GetComponent<Button>()) button->OnClick().Remove(OnHelp(this));
    PubSubManager::UnregisterListener<game::ActivateNextInstrumentEvent>(OnTurn(this));
    PubSubManager::UnregisterListener<game::EarLevelDoneEvent>(OnEnd(this));
    PubSubManager::UnregisterListener<game::EarLevelFailedEvent>(OnEnd(this));
}

// A type without an entry counts as not shown; looking it up with find keeps the map unchanged.
bool InstrumentHintController::WasShown(InstrumentType type) const {
    auto it = shown.find(type);
    return it != shown.end() && it->second;
}

// With two hints for one type the first wins. The result points into `hints`, so it holds only
// while that list is left alone.
const InstrumentHintController::Hint* InstrumentHintController::Find(InstrumentType type) const {
    auto it = std::find_if(hints.begin(), hints.end(), [type](const Hint& h) { return h.instrumentType == type; });
    return it == hints.end() ? nullptr : &*it;
}

// Starts the wait for a new instrument's hint, or does nothing if that hint is already waiting or
// up. When the type is None, the first test can return early because an unused `showing` or
// `pending` is None too; a hint still on screen is then closed by Update, which sees that the
// instrument has changed.
void InstrumentHintController::OnTurnStarted() {
    const InstrumentType type = EarLevelManager::CurrentInstrumentType();
    // A hook or tweezers coming back for more of its kind starts no new turn.
    if (type == showing || type == pending) return;
    if (showing != InstrumentType::None) Hide();
    delayTween.Kill();
    pending = InstrumentType::None;
    if (type == InstrumentType::None || WasShown(type) || !Find(type)) return;
    pending = type;
    // The instrument comes in first; the hint follows once it is there.
    delayTween = Tweens::DelayedCall(showDelay, [this] {
                     // `pending` is cleared before Show so that the hint is not both waiting and
                     // up. The instrument may have changed during the delay, hence the second look
                     // at the current type.
                     const InstrumentType due = pending;
                     pending = InstrumentType::None;
                     if (due == EarLevelManager::CurrentInstrumentType()) Show(due);
                 }).SetLink(*this);
}

// Puts the hint up at once, whether or not it was shown before; the callers decide that. `showing`
// must be set before PlayStep, which looks its hint up by it, and the placement must come before
// the controls and the hand, which use `controlsFit` and `band`.
void InstrumentHintController::Show(InstrumentType type) {
    const Hint* hint = Find(type);
    GameObject* root = hintRoot.Get();
    if (!hint || !root) return;
    showing = type;
    shownAt = Time::UnscaledTime();
    // Far in the past, so that the hand counts the player as idle until the first touch under this
    // hint.
    lastTouch = -1e9;
    root->SetActive(true);
    PlaceAwayFromElements();
    if (Text* t = text.Get()) t->SetText(hint->text);
    if (GameObject* c = controls.Get()) c->SetActive(hint->showControls && controlsFit);
    // The arrows round the tip do not depend on `controlsFit`: they stay even when the crowded
    // layout drops the controls.
    if (GameObject* a = turnArrow.Get()) a->SetActive(hint->showControls);
    if (GameObject* b = bubble.Get()) {
        // A shrink left over from Hide would fight the pop-up over the same scale, so it is killed
        // first.
        Tweens::Kill(&b->GetTransform());
        b->GetTransform().SetLocalScale(glm::vec3(0.0f));
        Tweens::Scale(b->GetTransform(), 1.0f, popDuration).SetEase(Ease::OutBack).SetLink(*this);
    }
    if (GameObject* h = hand.Get()) {
        h->SetActive(true);
        Transform& t = h->GetTransform();
        if (!hint->gesture.empty()) {
            t.SetLocalPosition(glm::vec3(hint->gesture.front().position + band, 0.0f));
            t.SetLocalScale(glm::vec3(hint->gesture.front().scale));
        }
        // The hand has just been put at step 0, so the motion starts towards step 1. A single-step
        // gesture has just step 0 to play.
        PlayStep(hint->gesture.size() > 1 ? 1 : 0);
    }
}

// Plays one step and chains the next when the move ends, so the gesture loops for as long as its
// hint is up. The index keeps growing and is wrapped here: with 3 steps, 1, 2, 3, 4 play steps 1,
// 2, 0, 1. The test for an empty gesture also keeps the modulo from dividing by zero.
void InstrumentHintController::PlayStep(std::size_t index) {
    const Hint* hint = Find(showing);
    GameObject* h = hand.Get();
    if (!hint || !h || hint->gesture.empty()) return;
    const GestureStep& step = hint->gesture[index % hint->gesture.size()];
    Transform& t = h->GetTransform();
    handScale.Kill();
    handMove.Kill();
    handScale = Tweens::Scale(t, step.scale, step.duration).SetEase(step.ease).SetLink(*this);
    handMove = Tweens::LocalMove(t, glm::vec3(step.position + band, 0.0f), step.duration)
                   .SetEase(step.ease)
                   .SetLink(*this)
                   .OnComplete([this, index] { PlayStep(index + 1); });
}

// Compares the elements left now with the count of the previous call: 3 then and 2 now means the
// player took one, which marks the type as learnt and closes its hint. This works without a hint
// on screen too, so a player who manages alone is not taught later.
void InstrumentHintController::TrackSuccess() {
    const InstrumentType current = EarLevelManager::CurrentInstrumentType();
    // A turn can end within the call that took its last element: look at
    // the kind the turn had, not the one it has moved on to.
    if (trackedType != InstrumentType::None && EarLevelManager::ElementsLeft(trackedKind) < trackedLeft) {
        if (!WasShown(trackedType)) {
            shown[trackedType] = true;
            fw::SaveManager::Save<bool>(SaveKey(trackedType), true);
        }
        if (showing == trackedType) Hide();
    }
    // The kind is read again only when the instrument changes, after the old one has been judged,
    // so the last element of a turn still counts for it.
    if (current != trackedType) {
        trackedType = current;
        trackedKind = EarLevelManager::CurrentEarElementTypeForInstr();
    }
    // The baseline follows the count every frame, up as well as down, so one drop is counted once.
    trackedLeft = trackedType == InstrumentType::None ? 0 : EarLevelManager::ElementsLeft(trackedKind);
}

void InstrumentHintController::Update() {
    const InstrumentType current = EarLevelManager::CurrentInstrumentType();
    if (GameObject* b = helpButton.Get()) {
        const bool on = current != InstrumentType::None && Find(current) != nullptr;
        if (b->ActiveSelf() != on) b->SetActive(on);
    }
    // Runs before the test of `showing`, since it must count successes with no hint up and may
    // itself hide the hint.
    TrackSuccess();
    if (showing == InstrumentType::None) return;
    const double now = Time::UnscaledTime();
    const double up = now - shownAt;
    // A `maxShowTime` of 0 or less means no time limit; the hint then stays until success, a
    // change of instrument, the level's end or the help button.
    if ((maxShowTime > 0.0f && up >= maxShowTime) || current != showing) {
        Hide();
        return;
    }
    if (fw::InputManager::IsTouching()) lastTouch = now;
    // The hand acts it out while the player is not; the arrows stay.
    if (GameObject* h = hand.Get()) {
        // With a `minShowTime` of 2 and an `idleTime` of 3, the hand stays through the first 2
        // seconds whatever the player does; a last touch at second 5 then keeps it away until
        // second 8.
        const bool on = up < minShowTime || now - lastTouch >= idleTime;
        if (h->ActiveSelf() != on) h->SetActive(on);
    }
    ShowTurnArrow();
}

// Tries each shift in `placements` and leaves the best in `band`, which the hand's steps and the
// arrangement below add to their own positions. If nothing can be measured, or every shift covers
// a picture, the first shift stands.
void InstrumentHintController::PlaceAwayFromElements() {
    band = placements.front();
    controlsFit = true;
    const Camera* camera = Camera::Main();
    GameObject* root = hintRoot.Get();
    const Canvas* canvas = root ? root->GetComponentInParent<Canvas>() : nullptr;
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const glm::vec2 screen = glm::vec2(Input::ScreenSize());
    if (camera && scale > 0.0f && placements.size() > 1) {
        // What the hint covers, in canvas units about the screen's centre:
        // the bubble and the arrows with their labels (the hand steps aside
        // as soon as the player touches).
        struct Area { glm::vec2 centre, half; };
        std::array<Area, 12> areas{};
        std::size_t count = 0;
        const auto add = [&](GameObject& o, glm::vec2 at) {
            if (count < areas.size()) areas[count++] = {at, RectTransform::Of(o).RectSize() * 0.5f};
        };
        // The bubble goes in first because `choose(1, ...)` below means the bubble alone. Areas
        // beyond the array's 12 are dropped.
        if (GameObject* b = bubble.Get()) add(*b, glm::vec2(bubbleHome));
        if (GameObject* c = controls.Get())
            for (Transform* child : c->GetTransform().Children())
                add(child->GetGameObject(), glm::vec2(controlsHome) + glm::vec2(child->LocalPosition()));
        // The tip too: the player watches it.
        const InstrumentAim aim = AimNow(ReachMargins{});
        // And the screen's own pictures (the map, the icons): a placement over one is out.
        std::array<Area, 8> clear{};
        std::size_t clearCount = 0;
        for (const auto& ref : keepClear) {
            const GameObject* o = ref.Get();
            if (!o || !o->ActiveInHierarchy() || clearCount == clear.size()) continue;
            // Screen pixels become canvas units about the centre, the same measure as the areas:
            // at a scale of 2 on a screen 1000 wide, x = 800 becomes 150.
            const UIRect r = RectTransform::Of(const_cast<GameObject&>(*o)).ScreenRect();
            clear[clearCount++] = {(r.Center() - screen * 0.5f) / scale, (r.max - r.min) * 0.5f / scale};
        }
        // The clearest placement of the first `n` areas; -1 when each covers a picture.
        // The clearest placement of the first `n` areas: clear of the tip and
        // the turn's targets first, then of every other element; -1 when
        // each covers a picture, 0 when each covers a target or the tip.
        constexpr float kEnough = 150.0f;  // beyond this far from the targets, the others decide
        const auto choose = [&](std::size_t n, glm::vec2& chosen) {
            float best = -1.0f, bestOthers = -1.0f;
            for (glm::vec2 offset : placements) {
                bool onPicture = false;
                // Two rectangles overlap when their centres are closer than the sum of their half
                // sizes on both axes; edges that just touch do not count.
                for (std::size_t i = 0; i < n; ++i)
                    for (std::size_t k = 0; k < clearCount; ++k)
                        if (glm::all(glm::lessThan(glm::abs(areas[i].centre + offset - clear[k].centre), areas[i].half + clear[k].half)))
                            onPicture = true;
                if (onPicture) continue;
                float clearance = 1e9f, others = 1e9f;
                const auto keep = [&](glm::vec3 world, float& into) {
                    const glm::vec3 p = camera->WorldToScreenPoint(world);
                    // A point behind the camera has no meaningful place on the screen, so it does
                    // not limit the clearance.
                    if (p.z <= 0.0f) return;
                    const glm::vec2 local = (glm::vec2(p) - screen * 0.5f) / scale;
                    for (std::size_t i = 0; i < n; ++i)
                        into = std::min(into, DistanceTo(local, areas[i].centre + offset, areas[i].half));
                };
                if (aim.shown) keep(aim.point, clearance);
                for (const auto& ref : shownElements.Get())
                    if (const EarElementController* e = ref.Get(); e && OnWall(*e))
                        keep(e->GetTransform().Position(),
                             e->ElementType() == EarLevelManager::CurrentEarElementTypeForInstr() ? clearance : others);
                // The cap creates ties on purpose: target clearances of 400 and 200 both become
                // 150, and the shift farther from the other elements wins. On a full tie the
                // earlier shift in the list stays.
                clearance = std::min(clearance, kEnough);
                if (clearance > best || (clearance == best && others > bestOthers))
                    best = clearance, bestOthers = others, chosen = offset;
            }
            return best;
        };
        // Crowded: the bubble alone, without the arrows, rather than over a target.
        if (choose(count, band) <= 0.0f && count > 1 && choose(1, band) > 0.0f) controlsFit = false;
    }
    if (GameObject* b = bubble.Get()) b->GetTransform().SetLocalPosition(bubbleHome + glm::vec3(band, 0.0f));
    if (GameObject* c = controls.Get()) c->GetTransform().SetLocalPosition(controlsHome + glm::vec3(band, 0.0f));
}

// Lays the arrows out anew each frame, since the tip moves. The points are set on the canal's wall
// and projected one by one, so the row follows the curve as the camera sees it.
void InstrumentHintController::ShowTurnArrow() {
    GameObject* root = turnArrow.Get();
    if (!root || !root->ActiveSelf() || arrowDots.empty()) return;
    const InstrumentAim aim = AimNow(ReachMargins{});
    const Camera* camera = Camera::Main();
    const Canvas* canvas = root->GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const bool on = aim.shown && aim.steerable && camera && scale > 0.0f;
    // Everything is switched before the early return, so the arrows vanish as soon as the
    // instrument cannot be steered or has no tip to show.
    for (GameObject* o : arrowDots) o->SetActive(on);
    for (GameObject* o : {arrowHeads[0], arrowHeads[1], arrowLabels[0], arrowLabels[1]}) o->SetActive(on);
    if (!on) return;
    // Round the canal through the tip, where a slide right (side 0) or left takes it.
    const float radius = glm::length(glm::vec2(aim.point));
    const glm::vec2 screen = glm::vec2(Input::ScreenSize());
    const auto place = [&](float angle) {
        const glm::vec3 p = camera->WorldToScreenPoint(FromCanal({angle, aim.point.z}, radius));
        return (glm::vec2(p) - screen * 0.5f) / scale;
    };
    // One more step than there are dots leaves the last one for the head: at 80 degrees the step
    // is 10, the dots sit at 10 to 70 and the head at 80.
    const float step = turnArrowDegrees / static_cast<float>(kArrowDots + 1);
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        for (int k = 0; k < kArrowDots; ++k) {
            GameObject* dot = arrowDots[static_cast<std::size_t>(side * kArrowDots + k)];
            RectTransform::Of(*dot).SetAnchoredPosition(place(aim.at.angle + sign * step * static_cast<float>(k + 1)));
            // Dots shrink away from the tip: the first has a scale of 1, the seventh about 0.83.
            const float fade = 1.0f - 0.5f * static_cast<float>(k) / kArrowDots;
            dot->GetTransform().SetLocalScale(glm::vec3(0.6f + 0.4f * fade));
        }
        const glm::vec2 before = place(aim.at.angle + sign * step * kArrowDots);
        const glm::vec2 end = place(aim.at.angle + sign * turnArrowDegrees);
        RectTransform::Of(*arrowHeads[side]).SetAnchoredPosition(end);
        const glm::vec2 d = end - before;
        // The angle is taken from the last dot to the head, less a quarter turn, so a head moving
        // straight up the screen is not rotated.
        arrowHeads[side]->GetTransform().SetLocalRotation(
            glm::quat(glm::vec3(0.0f, 0.0f, std::atan2(d.y, d.x) - glm::half_pi<float>())));
        // The label beyond the head, towards the screen's middle so it stays on screen.
        const glm::vec2 out = glm::length(d) > 1e-3f ? glm::normalize(d) : glm::vec2(0.0f, 1.0f);
        glm::vec2 at = end + out * 90.0f;
        // The margin is a little more than half the label's 210 by 56. On a canvas of 1080 by 1920
        // the label's centre stays within 420 and 920 of the middle.
        const glm::vec2 half = screen * 0.5f / scale - glm::vec2(120.0f, 40.0f);
        at = glm::clamp(at, -half, half);
        RectTransform::Of(*arrowLabels[side]).SetAnchoredPosition(at);
    }
}

// The help button closes an open hint or opens the current one, even if it was already learnt. A
// waiting hint is cancelled first, or its delayed call would start the same hint again.
void InstrumentHintController::ToggleHelp() {
    if (showing != InstrumentType::None) {
        Hide();
        return;
    }
    const InstrumentType current = EarLevelManager::CurrentInstrumentType();
    if (current == InstrumentType::None || !Find(current)) return;
    delayTween.Kill();
    pending = InstrumentType::None;
    Show(current);
}

// Also the listener for the level's end, so it must cope with no hint being up: it then just
// cancels the waiting one. It leaves the saved flag alone.
void InstrumentHintController::Hide() {
    delayTween.Kill();
    pending = InstrumentType::None;
    if (showing == InstrumentType::None) return;
    // Cleared before the shrink starts, so a second call returns early and the shrink's end can
    // tell whether a new hint has come up.
    showing = InstrumentType::None;
    handMove.Kill();
    handScale.Kill();
    GameObject* root = hintRoot.Get();
    GameObject* b = bubble.Get();
    if (!root) return;
    if (!b) {
        root->SetActive(false);
        return;
    }
    Tweens::Kill(&b->GetTransform());
    Tweens::Scale(b->GetTransform(), 0.0f, hideDuration).SetEase(Ease::InBack).SetLink(*this).OnComplete([this] {
        if (showing != InstrumentType::None) return;  // a new hint took the screen meanwhile
        if (GameObject* r = hintRoot.Get()) r->SetActive(false);
    });
    // The other parts go at once while the bubble still shrinks; the root has to stay active until
    // that is over.
    if (GameObject* h = hand.Get()) h->SetActive(false);
    if (GameObject* c = controls.Get()) c->SetActive(false);
    if (GameObject* a = turnArrow.Get()) a->SetActive(false);
}

}  // namespace ec::game
