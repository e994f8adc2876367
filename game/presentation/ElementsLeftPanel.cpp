/*
 * Polls the level progression every frame and turns the differences into tweens on the pill.
 * Update compares the kind in turn with shownType: the same kind only refreshes the count, while a
 * change closes the pill or holds the finished kind until holdUntil and then hands over to Show or
 * Close. Show, SetCount and Close all animate the panel's scale through scaleTween, so each kills
 * the running tween before starting its own. A shownType of None means closed, and that is what
 * makes Show play the opening.
 */
#include "game/presentation/ElementsLeftPanel.h"

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(ElementsLeftPanel);


void ElementsLeftPanel::KindIcon::Read(Fields& f) {
    f("elementType", elementType);
    f("icon", icon);
}

void ElementsLeftPanel::Read(Fields& f) {
    f("panel", panel);
    f("countText", countText);
    f("bar", bar);
    f("kindIcons", kindIcons);
    f("countFormat", countFormat);
    f("doneText", doneText);
    f("openDuration", openDuration);
    f("popScale", popScale);
    f("popDuration", popDuration);
    f("barDuration", barDuration);
    f("switchDelay", switchDelay);
}

void ElementsLeftPanel::Awake() {
    if (GameObject* p = panel.Get()) p->GetTransform().SetLocalScale(glm::vec3(0.0f));
}

// Returns a reference, so the case without a text refers to a member string; a temporary would
// dangle.
const std::string& ElementsLeftPanel::Label() const {
    const Text* t = countText.Get();
    return t ? t->String() : empty;
}

void ElementsLeftPanel::Update() {
    const EarElementType type = EarLevelManager::CurrentInstrumentType() == InstrumentType::None
                                    ? EarElementType::None
                                    : EarLevelManager::CurrentEarElementTypeForInstr();
    const int left = type == EarElementType::None ? 0 : EarLevelManager::ElementsLeft(type);
    const double now = Time::UnscaledTime();
    if (type == shownType) {
        // Only a changed number goes through: SetCount restarts the pop and the bar tween, which
        // would never finish if this ran every frame.
        if (type != EarElementType::None && left != shownLeft) SetCount(left, true);
        return;
    }
    // A burst pimple ends the level with the kind unfinished: just go.
    const bool failed = type == EarElementType::None && EarLevelManager::BackFromGameLevel() && !EarLevelManager::LevelDone();
    if (failed) {
        holdUntil = -1.0;
        Close();
        return;
    }
    // The turn moved on: the kind shown is finished. Say so, then follow.
    if (shownType != EarElementType::None && holdUntil < 0.0) {
        // A count of 0 picks doneText and fills the bar. The negative holdUntil lets this run once
        // per hold, not on each frame of it.
        SetCount(0, true);
        holdUntil = now + switchDelay;
    }
    if (holdUntil >= 0.0 && now < holdUntil) return;
    holdUntil = -1.0;
    if (type == EarElementType::None) Close();
    else Show(type, left);
}

void ElementsLeftPanel::Show(EarElementType type, int left) {
    const bool opening = shownType == EarElementType::None;
    shownType = type;
    // The count on arrival is the bar's whole length: with 5 at first and 3 left, the fill is (5 -
    // 3) / 5 = 0.4.
    shownTotal = left;
    for (const KindIcon& k : kindIcons)
        if (GameObject* icon = k.icon.Get()) icon->SetActive(k.elementType == type);
    if (Image* b = bar.Get()) {
        Tweens::Kill(b);
        b->SetFillAmount(0.0f);
    }
    // No pop while opening, as the opening tween below drives the same scale.
    SetCount(left, !opening);
    if (GameObject* p = panel.Get(); p && opening) {
        scaleTween.Kill();
        p->GetTransform().SetLocalScale(glm::vec3(0.0f));
        scaleTween = Tweens::Scale(p->GetTransform(), 1.0f, openDuration).SetEase(Ease::OutBack).SetLink(*this);
    }
}

void ElementsLeftPanel::SetCount(int left, bool pop) {
    shownLeft = left;
    if (Text* t = countText.Get()) {
        std::string s = countFormat;
        if (auto at = s.find("{n}"); at != std::string::npos) s.replace(at, 3, std::to_string(left));
        t->SetText(left > 0 ? s : doneText);
    }
    // A total of 0 would divide by zero; the bar then keeps its fill.
    if (Image* b = bar.Get(); b && shownTotal > 0)
        UITweens::FillAmount(*b, static_cast<float>(shownTotal - left) / static_cast<float>(shownTotal), barDuration)
            .SetEase(Ease::OutSine);
    GameObject* p = panel.Get();
    if (!p || !pop) return;
    scaleTween.Kill();
    p->GetTransform().SetLocalScale(glm::vec3(popScale));
    scaleTween = Tweens::Scale(p->GetTransform(), 1.0f, popDuration).SetEase(Ease::OutBack).SetLink(*this);
}

void ElementsLeftPanel::Close() {
    // Reset at once, while the panel still shrinks: a kind that arrives meanwhile counts as an
    // opening, and Show replaces the shrink.
    shownType = EarElementType::None;
    shownLeft = shownTotal = 0;
    if (GameObject* p = panel.Get()) {
        scaleTween.Kill();
        scaleTween = Tweens::Scale(p->GetTransform(), 0.0f, openDuration).SetEase(Ease::InBack).SetLink(*this);
    }
}

}  // namespace ec::game
