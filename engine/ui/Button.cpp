#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>
#include "engine/core/Trace.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace ec {

EC_REGISTER_COMPONENT(Button);

void Button::Read(Fields& f) { f("interactable", interactable); }

void Button::Awake() { RectTransform::Of(GetGameObject()); }

// A press does not survive the button going away, so a button shown again
// under a resting finger does not click when that finger lifts.
void Button::OnDisable() { UIEventSystem::Forget(*this); }

bool Button::IsPressed() const { return UIEventSystem::IsPressed(*this); }

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    trace::Write("click", {{"object", GetGameObject().Name()}});
    onClick();
}

}  // namespace ec
