/*
 * Turns instrument changes into first-use hints. A turn event reaches OnTurnStarted, which parks
 * the type in `pending` and starts a delay; when that ends, Show moves the type to `showing` and
 * PlayStep keeps the hand moving. Update watches the hint on screen and calls Hide, as do the
 * level-end events. At most one of `pending` and `showing` holds an instrument at a time, and both
 * are None when idle.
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
#include "framework/core/SaveKeys.h"
#include "framework/core/SaveManager.h"
#include "framework/core/events/EarEvents.h"
#include "framework/input/InputManager.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(InstrumentHintController);

using fw::InstrumentType;
using fw::NonParameterizedAction;
using fw::PubSubManager;

namespace {
// Registering and unregistering both build their action through this helper, so the two name the
// same method and object.
NonParameterizedAction OnTurn(InstrumentHintController* c) {
    return NonParameterizedAction::Bind<&InstrumentHintController::OnTurnStarted>(c);
}
NonParameterizedAction OnEnd(InstrumentHintController* c) {
    return NonParameterizedAction::Bind<&InstrumentHintController::Hide>(c);
}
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

std::string_view InstrumentHintController::SaveKey(InstrumentType type) {
    using K = fw::HintSaveKeys;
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
    f("hints", hints);
    f("showDelay", showDelay);
    f("minShowTime", minShowTime);
    f("maxShowTime", maxShowTime);
    f("popDuration", popDuration);
    f("hideDuration", hideDuration);
}

void InstrumentHintController::Awake() {
    // The flags are read before the listeners are registered, so the first turn event already
    // finds them filled in.
    for (InstrumentType t : kInstruments) shown[t] = fw::SaveManager::Load<bool>(SaveKey(t), false);
    if (GameObject* root = hintRoot.Get()) root->SetActive(false);
    PubSubManager::RegisterListener<fw::ActivateNextInstrumentEvent>(OnTurn(this));
    PubSubManager::RegisterListener<fw::EarLevelDoneEvent>(OnEnd(this));
    PubSubManager::RegisterListener<fw::EarLevelFailedEvent>(OnEnd(this));
}

void InstrumentHintController::OnDestroy() {
    PubSubManager::UnregisterListener<fw::ActivateNextInstrumentEvent>(OnTurn(this));
    PubSubManager::UnregisterListener<fw::EarLevelDoneEvent>(OnEnd(this));
    PubSubManager::UnregisterListener<fw::EarLevelFailedEvent>(OnEnd(this));
}

bool InstrumentHintController::WasShown(InstrumentType type) const {
    auto it = shown.find(type);
    return it != shown.end() && it->second;
}

// The pointer leads into `hints`, so it holds only while that list is unchanged. If two hints name
// the same instrument, the first one wins.
const InstrumentHintController::Hint* InstrumentHintController::Find(InstrumentType type) const {
    auto it = std::find_if(hints.begin(), hints.end(), [type](const Hint& h) { return h.instrumentType == type; });
    return it == hints.end() ? nullptr : &*it;
}

void InstrumentHintController::OnTurnStarted() {
    // The event brings no type along; it is asked of EarLevelManager, which must therefore have
    // switched instruments before the event goes out.
    const InstrumentType type = EarLevelManager::CurrentInstrumentType();
    // A hook or tweezers coming back for more of its kind starts no new turn.
    if (type == showing || type == pending) return;
    if (showing != InstrumentType::None) Hide();
    // A hint still waiting for an earlier turn is dropped here. Its flag is not set yet, so it can
    // still come up at a later turn of that instrument.
    delayTween.Kill();
    pending = InstrumentType::None;
    if (type == InstrumentType::None || WasShown(type) || !Find(type)) return;
    // Set before the delay starts, so a second event for the same instrument returns early above
    // instead of restarting the wait.
    pending = type;
    // The instrument comes in first; the hint follows once it is there.
    delayTween = Tweens::DelayedCall(showDelay, [this] {
                     const InstrumentType due = pending;
                     pending = InstrumentType::None;
                     // The turn may have moved on during the delay, so the hint shows only if its
                     // instrument is still the current one.
                     if (due == EarLevelManager::CurrentInstrumentType()) Show(due);
                 }).SetLink(*this);
}

void InstrumentHintController::Show(InstrumentType type) {
    const Hint* hint = Find(type);
    GameObject* root = hintRoot.Get();
    if (!hint || !root) return;
    // The flag is set and saved as the hint appears, not when it ends, so a hint cut short still
    // counts as shown. The return above comes first: without a root object nothing is marked.
    shown[type] = true;
    fw::SaveManager::Save<bool>(SaveKey(type), true);
    showing = type;
    shownAt = Time::UnscaledTime();
    root->SetActive(true);
    if (Text* t = text.Get()) t->SetText(hint->text);
    if (GameObject* c = controls.Get()) c->SetActive(hint->showControls);
    if (GameObject* b = bubble.Get()) {
        // A shrink started by Hide may still be running on this transform; it is stopped so that
        // it does not work against the pop.
        Tweens::Kill(&b->GetTransform());
        b->GetTransform().SetLocalScale(glm::vec3(0.0f));
        Tweens::Scale(b->GetTransform(), 1.0f, popDuration).SetEase(Ease::OutBack).SetLink(*this);
    }
    if (GameObject* h = hand.Get()) {
        h->SetActive(true);
        Transform& t = h->GetTransform();
        if (!hint->gesture.empty()) {
            t.SetLocalPosition(glm::vec3(hint->gesture.front().position, 0.0f));
            t.SetLocalScale(glm::vec3(hint->gesture.front().scale));
        }
        // The hand already stands at step 0, so a longer gesture begins by moving to step 1. With
        // three steps the order is 1, 2, 0, 1 and so on. A single step plays as step 0 again and
        // again.
        PlayStep(hint->gesture.size() > 1 ? 1 : 0);
    }
}

// Plays one step and chains the next from the end of the move, with the index wrapped by the
// gesture's length. Only the move drives the loop; the scale runs beside it for the same duration.
// Killing `handMove`, as Hide does, breaks the chain.
void InstrumentHintController::PlayStep(std::size_t index) {
    const Hint* hint = Find(showing);
    GameObject* h = hand.Get();
    if (!hint || !h || hint->gesture.empty()) return;
    const GestureStep& step = hint->gesture[index % hint->gesture.size()];
    Transform& t = h->GetTransform();
    handScale.Kill();
    handMove.Kill();
    handScale = Tweens::Scale(t, step.scale, step.duration).SetEase(step.ease).SetLink(*this);
    handMove = Tweens::LocalMove(t, glm::vec3(step.position, 0.0f), step.duration)
                   .SetEase(step.ease)
                   .SetLink(*this)
                   .OnComplete([this, index] { PlayStep(index + 1); });
}

void InstrumentHintController::Update() {
    if (showing == InstrumentType::None) return;
    const double up = Time::UnscaledTime() - shownAt;
    const bool dragging = fw::InputManager::IsTouching() && fw::InputManager::GetAxesDelta() != glm::vec2(0.0f);
    // With the defaults, a drag 0.8 s in is ignored, one at 1.2 s or later hides the hint, and
    // without a drag it goes at 6 s. A finger held still is no drag. A change of instrument hides
    // it whatever the time.
    if ((dragging && up >= minShowTime) || up >= maxShowTime || EarLevelManager::CurrentInstrumentType() != showing) Hide();
}

// Also cancels a hint that is still waiting, so a level that ends during the delay shows none.
void InstrumentHintController::Hide() {
    delayTween.Kill();
    pending = InstrumentType::None;
    if (showing == InstrumentType::None) return;
    // Cleared before the shrink begins, so Update does not call Hide again each frame and restart
    // it.
    showing = InstrumentType::None;
    handMove.Kill();
    handScale.Kill();
    GameObject* root = hintRoot.Get();
    GameObject* b = bubble.Get();
    if (!root) return;
    // Without a bubble there is no shrink whose end could switch the root off, so it goes off at
    // once.
    if (!b) {
        root->SetActive(false);
        return;
    }
    Tweens::Kill(&b->GetTransform());
    Tweens::Scale(b->GetTransform(), 0.0f, hideDuration).SetEase(Ease::InBack).SetLink(*this).OnComplete([this] {
        if (showing != InstrumentType::None) return;  // a new hint took the screen meanwhile
        if (GameObject* r = hintRoot.Get()) r->SetActive(false);
    });
    if (GameObject* h = hand.Get()) h->SetActive(false);
    if (GameObject* c = controls.Get()) c->SetActive(false);
}

}  // namespace ec::game
