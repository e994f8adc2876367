// The scene component that forwards touch to the instruments: once per frame,
// after every component's Update (so after InputManager::Check of the same
// frame), it calls the static OnTouch with (axes delta in ten-thousandths of
// the screen, true) while the screen is touched, or ((0, 0), false) when not.
// It stays silent from its creation until its scene's opening fade out has
// completed (FadeGameManager::OnFadeComplete with FadeOut), then forwards
// every frame for its life. OnTouch starts empty and is not called without
// subscribers; handlers run in the order added.
#pragma once
#include <glm/glm.hpp>
#include "engine/core/Multicast.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/core/SharedTypes.h"

namespace ec::fw {

class InputUpdateManager : public Component {
    EC_COMPONENT(InputUpdateManager)
public:
    using TouchDelegate = Multicast<glm::vec2, bool>;
    static TouchDelegate& OnTouch();

    void Awake() override;  // InitData
    void Start() override;
    void OnDestroy() override;

    void OnFadeComplete(FadeType fadeType);
    bool IsTouching() const { return isTouching; }
    bool CanUpdate() const { return canUpdate; }

private:
    void InitData();
    Routine UpdateInput();

    bool isTouching = false;
    bool canUpdate = false;
};

}  // namespace ec::fw
