/*
 * Connects level progression events to the row of instrument icons. InitData hides the row and
 * subscribes; ActivateInstrumentsPanel then picks, places and opens the icons that the level uses.
 * The two later events go to a single icon, which CurrentIcon finds again each time from
 * EarLevelManager, so the screen keeps no record of its own of the instrument in use. OnDestroy
 * drops the same three subscriptions.
 */
#include "game/presentation/EarLocationScreen.h"

#include <algorithm>
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "game/core/events/EarEvents.h"
#include "game/progression/ActivatePanelEvent.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(EarLocationScreen);

using fw::NonParameterizedAction;
using fw::PubSubManager;

namespace {
// Registering and unregistering each build a fresh action through these helpers, so both bind the
// same method to the same object.
NonParameterizedAction OnNext(EarLocationScreen* s) {
    return NonParameterizedAction::Bind<&EarLocationScreen::ActivateNextInstrument>(s);
}
NonParameterizedAction OnDone(EarLocationScreen* s) {
    return NonParameterizedAction::Bind<&EarLocationScreen::InstrumentDone>(s);
}
NonParameterizedAction OnActivatePanel(EarLocationScreen* s) {
    return NonParameterizedAction::Bind<&EarLocationScreen::ActivateInstrumentsPanel>(s);
}
}  // namespace

void EarLocationScreen::Read(Fields& f) {
    ScreenPanel::Read(f);
    f("instrumentsPanel", instrumentsPanel);
    f("instrumentTypeElList", instrumentTypeElList);
    f("iconSpacing", iconSpacing);
}

void EarLocationScreen::InitData() {
    PubSubManager::RegisterListener<game::ActivateNextInstrumentEvent>(OnNext(this));
    PubSubManager::RegisterListener<game::UIInstrumentDoneEvent>(OnDone(this));
    // Hidden by scale while the object's active state is left alone, so the scale tween in
    // ActivateInstrumentsPanel is enough to show it.
    if (GameObject* panel = instrumentsPanel.Get()) panel->GetTransform().SetLocalScale(glm::vec3(0.0f));
    for (const auto& icon : instrumentTypeElList)
        if (UIInstrumentTypeEL* i = icon.Get()) i->GetGameObject().SetActive(false);
    PubSubManager::RegisterListener<ActivatePanelEvent>(OnActivatePanel(this));
}

// The actions hold this object's pointer, so a listener left behind would be called on a destroyed
// screen.
void EarLocationScreen::OnDestroy() {
    PubSubManager::UnregisterListener<ActivatePanelEvent>(OnActivatePanel(this));
    PubSubManager::UnregisterListener<game::ActivateNextInstrumentEvent>(OnNext(this));
    PubSubManager::UnregisterListener<game::UIInstrumentDoneEvent>(OnDone(this));
}

void EarLocationScreen::ActivateInstrumentsPanel() {
    if (GameObject* panel = instrumentsPanel.Get())
        Tweens::Scale(panel->GetTransform(), 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.5f);
    const auto& levelTypes = EarLevelManager::InstrumentTypesForLevel();
    const auto forLevel = [&levelTypes](const UIInstrumentTypeEL* icon) {
        return icon && std::find(levelTypes.begin(), levelTypes.end(), icon->Type()) != levelTypes.end();
    };
    // Counted before the loop because centring needs the total before the first icon is placed.
    const auto shown = static_cast<float>(std::count_if(instrumentTypeElList.begin(), instrumentTypeElList.end(),
                                                        [&](const auto& ref) { return forLevel(ref.Get()); }));
    float delay = kFirstIconDelay;
    float slot = 0.0f;
    for (const auto& ref : instrumentTypeElList) {
        UIInstrumentTypeEL* icon = ref.Get();
        // A skipped icon advances neither `delay` nor `slot`, so it leaves no pause and no gap.
        if (!forLevel(icon)) continue;
        if (iconSpacing > 0.0f) {
            glm::vec3 p = icon->GetTransform().LocalPosition();
            // Slots are centred on x = 0: with a spacing of 100, three icons land at -100, 0 and
            // 100, two at -50 and 50.
            p.x = (slot - (shown - 1.0f) * 0.5f) * iconSpacing;
            icon->GetTransform().SetLocalPosition(p);
        }
        icon->GetGameObject().SetActive(true);  // its first activation reads its resting scale
        icon->Open(delay);
        delay += kIconDelayStep;
        slot += 1.0f;
    }
}

UIInstrumentTypeEL* EarLocationScreen::CurrentIcon() const {
    const game::InstrumentType current = EarLevelManager::CurrentInstrumentType();
    // Without this check an icon whose type is None would match while no instrument is in use.
    if (current == game::InstrumentType::None) return nullptr;
    for (const auto& ref : instrumentTypeElList)
        if (UIInstrumentTypeEL* icon = ref.Get(); icon && icon->Type() == current) return icon;
    return nullptr;
}

void EarLocationScreen::ActivateNextInstrument() {
    if (UIInstrumentTypeEL* icon = CurrentIcon()) icon->SelectInstrument();
}

// The icon is looked up during the call, so if the current instrument had already changed, the
// wrong icon would be marked.
void EarLocationScreen::InstrumentDone() {
    if (UIInstrumentTypeEL* icon = CurrentIcon()) icon->InstrumentDone();
}

}  // namespace ec::game
