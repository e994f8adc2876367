// The framework's input service. Once per frame (Check, from its companion
// component) it reads the touch screen and keeps three signals:
//   axes      the first touch's position in percent of the screen, this frame
//             and last; GetAxesDelta() is their difference x 100, i.e. in
//             ten-thousandths of the screen width (x) and height (y). The
//             delta is zero on the frame a finger lands, while it rests, after
//             it lifts, and on the frame the first touch becomes another
//             finger (the first one lifted, another remains);
//   joystick  one tracked finger's offset from where it first touched, in
//             screen heights, at most 0.2 long;
//   keys      subscriptions to a key going down, being held or going up,
//             called together once per frame after the scan.
// Key codes are the platform's (SDL keycodes in the window). Touch tracking
// and the subscriptions made with unregisterOnSceneUnload are reset at every
// scene unload. Positions are the engine's touch pixels, origin bottom-left.
#pragma once
#include <array>
#include <string_view>
#include <glm/glm.hpp>
#include "engine/core/Callable.h"
#include "engine/core/EnumNames.h"

namespace ec {
struct SceneInfo;
}

namespace ec::fw {

enum class KeyEventType : int { KeyDown = 0, KeyHold = 1, KeyUp = 2 };

class InputManager {
public:
    using Action = Callable<void()>;

    // Launch initializer (no dependencies).
    static void Initialize();
    static void InitializeFields();
    // Registered with the engine's scene-unloaded notification.
    static void OnSceneUnload(const SceneInfo& scene);

    static void Subscribe(KeyEventType type, int keyCode, Action subscriberAction, bool unregisterOnSceneUnload);
    static void Unsubscribe(KeyEventType type, int keyCode, Action subscriberAction);
    static void SimulateKeyPress(KeyEventType type, int keyCode);

    static bool IsTouching();
    static glm::vec2 GetScreenTouchPosition();
    static glm::vec2 GetAxesDelta();
    static glm::vec2 GetJoystickInput();
    static float GetCenteredHorizontalAxisValue();
    static float GetCenteredVerticalAxisValue();

    // The per-frame step: joystick, then axes, then key subscriptions.
    static void Check();

private:
    static void CheckJoystickInput();
    static void CheckAxesInput();
    static void CheckActionsList();
};

}  // namespace ec::fw

namespace ec {
template <> struct EnumNames<fw::KeyEventType> {
    static constexpr std::array<std::string_view, 3> names{"KeyDown", "KeyHold", "KeyUp"};
};
}  // namespace ec
