/*
 * Drives one banner from two sources. A turn event can schedule the first warning, while Update
 * polls the pimples' health every frame to catch the last-hurt moment. Both go through Show, where
 * the newer text replaces the older, and HideNow clears the banner together with its timers.
 * `showing` records the current text and lets Update tell whether the first warning is still the
 * one on display.
 */
#include "game/presentation/PimpleWarning.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/core/Time.h"
#include "framework/core/PubSubManager.h"
#include "framework/input/InputManager.h"
#include "game/core/SaveKeys.h"
#include "framework/core/SaveManager.h"
#include "game/core/events/EarEvents.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(PimpleWarning);

using fw::NonParameterizedAction;
using fw::PubSubManager;

namespace {
NonParameterizedAction OnTurn(PimpleWarning* c) { return NonParameterizedAction::Bind<&PimpleWarning::OnTurnStarted>(c); }
NonParameterizedAction OnEnd(PimpleWarning* c) { return NonParameterizedAction::Bind<&PimpleWarning::HideNow>(c); }
}  // namespace

void PimpleWarning::Read(Fields& f) {
    f.Required("banner", banner);
    f("text", text);
    f("firstText", firstText);
    f("lastHurtText", lastHurtText);
    f("showDelay", showDelay);
    f("showTime", showTime);
    f("lastHurtShowTime", lastHurtShowTime);
}

void PimpleWarning::Awake() {
    if (GameObject* b = banner.Get()) b->SetActive(false);
    PubSubManager::RegisterListener<game::ActivateNextInstrumentEvent>(OnTurn(this));
    PubSubManager::RegisterListener<game::EarLevelDoneEvent>(OnEnd(this));
    PubSubManager::RegisterListener<game::EarLevelFailedEvent>(OnEnd(this));
}

void PimpleWarning::OnDestroy() {
    PubSubManager::UnregisterListener<game::ActivateNextInstrumentEvent>(OnTurn(this));
    PubSubManager::UnregisterListener<game::EarLevelDoneEvent>(OnEnd(this));
    PubSubManager::UnregisterListener<game::EarLevelFailedEvent>(OnEnd(this));
}

void PimpleWarning::OnTurnStarted() {
    const EarElementType kind = EarLevelManager::CurrentEarElementTypeForInstr();
    // A turn whose own targets are pimples gets no warning, since touching them is then the task.
    if (kind == EarElementType::None || kind == EarElementType::Pimple) return;
    if (EarLevelManager::ElementsLeft(EarElementType::Pimple) <= 0) return;
    if (fw::SaveManager::Load<bool>(game::HintSaveKeys::PimpleWarningShown, false)) return;
    // Saved when the warning is scheduled, not when it appears, so another turn starting within
    // `showDelay` does not schedule it again.
    fw::SaveManager::Save<bool>(game::HintSaveKeys::PimpleWarningShown, true);
    delayTween.Kill();
    delayTween = Tweens::DelayedCall(showDelay, [this] {
                     // Zero seconds means no hide timer; the steering count in Update takes this
                     // banner down instead.
                     Show(firstText, 0.0f, false);
                     firstUp = true;
                     touchedFor = 0.0f;
                 }).SetLink(*this);
}

void PimpleWarning::Update() {
    // The first warning stays until the player has been steering for its
    // `showTime`: one who looked away still reads it.
    if (firstUp) {
        // Once another text has taken over, counting stops, so that steering cannot cut short a
        // banner that has its own timer. Otherwise time adds up only while touching, so 3.5 s may
        // be spread over several touches.
        if (showing != firstText) firstUp = false;
        else if (fw::InputManager::IsTouching() && (touchedFor += Time::UnscaledDeltaTime()) >= showTime) HideNow();
    }
    const auto& elements = shown.Get();
    // A different list means the remembered health belongs to other elements, so every slot goes
    // back to full before comparing.
    if (healthOf != shown.Level()) {
        healthOf = shown.Level();
        healthSeen.fill(EarElementController::kAmountHealth);
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const EarElementController* e = elements[i].Get();
        if (!e || e->ElementType() != EarElementType::Pimple) continue;
        const int health = e->AmountHealth();
        // Fires on the change, not on the state: a drop from 2 to 1 warns once, and the next frame
        // finds 1 already remembered and stays quiet.
        if (health == 1 && healthSeen[i] > 1 && e->PimpleActive()) Show(lastHurtText, lastHurtShowTime, true);
        healthSeen[i] = health;
    }
}

void PimpleWarning::Show(const std::string& words, float seconds, bool shake) {
    GameObject* b = banner.Get();
    if (!b) return;
    showing = words;
    if (Text* t = text.Get()) t->SetText(words);
    b->SetActive(true);
    Transform& tr = b->GetTransform();
    // A pop or punch left from an earlier text would fight over the scale that is reset next.
    Tweens::Kill(&tr);
    tr.SetLocalScale(glm::vec3(0.0f));
    Tweens::Scale(tr, 1.0f, 0.3f).SetEase(Ease::OutBack).SetLink(*this);
    // The delay equals the pop's duration, because both tweens drive the scale.
    if (shake) Tweens::PunchScale(tr, glm::vec3(0.12f), 0.5f, 8).SetDelay(0.3f).SetLink(*this);
    // Stopped even when no new timer follows, or the previous text's timer would hide this one
    // early.
    hideTween.Kill();
    if (seconds > 0.0f) hideTween = Tweens::DelayedCall(seconds, [this] { HideNow(); }).SetLink(*this);
}

// Also the handler for both level endings. Killing `delayTween` keeps a warning still waiting out
// its delay from appearing after the end.
void PimpleWarning::HideNow() {
    firstUp = false;
    delayTween.Kill();
    hideTween.Kill();
    showing.clear();
    if (GameObject* b = banner.Get(); b && b->ActiveSelf()) {
        Tweens::Kill(&b->GetTransform());
        b->SetActive(false);
    }
}

}  // namespace ec::game
