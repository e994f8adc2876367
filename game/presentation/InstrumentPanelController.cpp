/*
 * Runs the panel as a chain in which the end of one tween starts the next stage.
 * OpenInstrumentPanel loads the target and empties the bar, OpenPanel scales the parent up, and
 * the end of that scale starts the count, which redraws bar and text from the shared `count`.
 * ClosePanel shrinks the parent again, and `closing` lets a new opening recognise a shrink still
 * in flight.
 */
#include "game/presentation/InstrumentPanelController.h"

#include <string>
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/progression/InstrumentsManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(InstrumentPanelController);

namespace {
void SetActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.Get()) g->SetActive(on);
}
}  // namespace

void InstrumentPanelController::Read(Fields& f) {
    f("progressBarParent", progressBarParent);
    f("progressBarFadeImage1", progressBarFadeImage1);
    f("progressBarFadeImage2", progressBarFadeImage2);
    f("progressBarFill", progressBarFill);
    f("progressPercentText", progressPercentText);
    f("instrumentTypesList", instrumentTypesList);
}

void InstrumentPanelController::InitData() {
    SetActive(progressBarParent, false);
    SetActive(progressBarFadeImage1, false);
    SetActive(progressBarFadeImage2, false);
    if (GameObject* p = progressBarParent.Get()) p->GetTransform().SetLocalScale(glm::vec3(0.0f));
    // The authored alpha is kept because a full count overwrites it with 1; HideHighlights puts it
    // back.
    if (Text* t = progressPercentText.Get()) progressPercentTextAlpha = t->Alpha();
    for (auto& icon : instrumentTypesList)
        if (icon) icon->GetGameObject().SetActive(false);
}

void InstrumentPanelController::OpenInstrumentPanel() {
    // On this early return neither onPlayDue nor onUnlockDue fires, so a caller waiting for them
    // has to open the Play button itself.
    if (InstrumentsManager::AllInstrumentOpen()) return;
    SetData();
    OpenPanel();
}

void InstrumentPanelController::SetData() {
    targetPercent = InstrumentsManager::GetNexInstrumentPercent();
    if (Image* fill = progressBarFill.Get()) fill->SetFillAmount(0.0f);
    if (Text* t = progressPercentText.Get()) t->SetText(std::string("0") + Percent);
    const game::InstrumentType next = InstrumentsManager::NextToOpenInstrumentType();
    for (auto& icon : instrumentTypesList)
        if (icon) icon->GetGameObject().SetActive(icon->Type() == next);
}

void InstrumentPanelController::OpenPanel() {
    GameObject* parent = progressBarParent.Get();
    if (!parent) return;
    // Left running, the old shrink would switch the panel off when it completed. Its clean-up is
    // therefore done here, before the new scale starts from whatever size the panel has reached.
    if (closing) {
        scaleTween.Kill();
        HideHighlights();
        closing = false;
    }
    parent->SetActive(true);
    scaleTween = Tweens::Scale(parent->GetTransform(), 1.0f, kScaleDuration)
                     .SetEase(Ease::OutBack)
                     .SetDelay(kOpenDelay)
                     .SetLink(*this)
                     .OnComplete([this] { RunDataUpdateAnimation(); });
}

void InstrumentPanelController::RunDataUpdateAnimation() {
    // The tween reads its start value through the getter, so `count` has to be zero before it
    // begins.
    count = 0;
    const int target = static_cast<int>(targetPercent);  // truncated toward zero: 66.6 counts to 66
    percentTween = Tweens::To([this] { return count; }, [this](int v) { count = v; }, target, kCountDuration)
                       .SetEase(Ease::OutSine)
                       .SetLink(*this)
                       .OnUpdate([this] { ShowCount(); })
                       .OnComplete([this] {
                           // The test uses the untruncated target, not the count: 99.6 counts to
                           // 99 and ends here, while 100 goes on to the highlights and the unlock
                           // call.
                           if (targetPercent < 100.0f) return;
                           if (Text* t = progressPercentText.Get()) t->SetAlpha(1.0f);
                           SetActive(progressBarFadeImage1, true);
                           SetActive(progressBarFadeImage2, true);
                           Tweens::DelayedCall(kUnlockDelay, [this] { onUnlockDue(); }).SetLink(*this);
                       });
    // Raised beside the running count rather than at its end. The same threshold splits both
    // paths, so one run raises either this or onUnlockDue.
    if (targetPercent < 100.0f) onPlayDue();
}

void InstrumentPanelController::ShowCount() {
    if (Image* fill = progressBarFill.Get()) fill->SetFillAmount(static_cast<float>(count) / 100.0f);
    if (Text* t = progressPercentText.Get()) t->SetText(std::to_string(count) + Percent);
}

void InstrumentPanelController::HideHighlights() {
    if (Text* t = progressPercentText.Get()) t->SetAlpha(progressPercentTextAlpha);
    SetActive(progressBarFadeImage1, false);
    SetActive(progressBarFadeImage2, false);
}

void InstrumentPanelController::ClosePanel() {
    GameObject* parent = progressBarParent.Get();
    if (!parent) return;
    closing = true;
    scaleTween = Tweens::Scale(parent->GetTransform(), 0.0f, kScaleDuration)
                     .SetEase(Ease::InBack)
                     .SetLink(*this)
                     .OnComplete([this] {
                         // The highlights are reset only after the shrink, so they do not vanish
                         // while the panel is still visible.
                         closing = false;
                         HideHighlights();
                         SetActive(progressBarParent, false);
                     });
}

}  // namespace ec::game
