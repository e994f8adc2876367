// InputManager's companion on "Input Manager Behaviour" under the persistent
// holder: calls what was registered once per frame, from its Update. Made at
// launch, before any scene, so it updates before the scenes' components.
#pragma once
#include "engine/core/Multicast.h"
#include "engine/scene/Component.h"

namespace ec::fw {

class InputManagerBehaviour : public Component {
    EC_COMPONENT(InputManagerBehaviour)
public:
    InputManagerBehaviour();
    void RegisterInputManager(Callable<void()> action);
    void Update() override;

private:
    Multicast<> onUpdate;
};

}  // namespace ec::fw
