/*
 * Ties the engine's component callbacks to the steps that concrete screens override.
 */
#include "framework/flow/ScreenPanel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace ec::fw {

EC_REGISTER_COMPONENT(ScreenPanel);

void ScreenPanel::Read(Fields& f) { f("screenType", screenType); }

// Final, so subclasses cannot change the order: InitData, then ResetData.
void ScreenPanel::Awake() {
    InitData();
    ResetData();
}

void ScreenPanel::OnEnable() { ActivateScreen(); }

void ScreenPanel::DeactivateScreen() { GetGameObject().SetActive(false); }

}  // namespace ec::fw
