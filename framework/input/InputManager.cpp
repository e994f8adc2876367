/*
 * Polls touches and keys once per frame and hands the results to the rest of the game through
 * static calls. All data lives in one run-wide state object: the tracked fingers, the axes
 * positions of this frame and the last, and two subscription tables. Check refreshes the touch
 * signals before it runs the key callbacks, while the getters only read stored values or the
 * engine's current touches. A scene unload rebuilds the live subscription table from the lasting
 * one.
 */
#include "framework/input/InputManager.h"

#include <map>
#include <optional>
#include <vector>
#include "engine/core/RunState.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/FenworkCore.h"
#include "framework/input/InputManagerBehaviour.h"

namespace ec::fw {
namespace {

// In screen heights: on a screen 1000 pixels high the stick reaches its limit 200 pixels from the
// start point.
constexpr float kMaxJoystickLength = 0.2f;
constexpr std::array<KeyEventType, 3> kEventTypes{KeyEventType::KeyDown, KeyEventType::KeyHold, KeyEventType::KeyUp};

// Type -> key -> the subscribed callbacks in subscription order (a combined callback).
using Subscribers = std::map<KeyEventType, std::map<int, std::vector<InputManager::Action>>>;

struct InputManagerState {
    Subscribers inputSubscribers;
    // Second table holding only the subscriptions that outlive a scene. InitializeFields refills
    // the live table from it, so it must never be cleared there.
    std::optional<Subscribers> unregistrableInputSubscribers;
    glm::vec2 currentAxesInput{0.0f};
    glm::vec2 previousAxesInput{0.0f};
    glm::vec2 touchStartPosition{0.0f};
    Touch touch;
    glm::vec2 joystickInput{0.0f};
    // For both finger ids, -1 means that no finger is tracked.
    int lastJoystickTouchFingerId = -1;
    int lastAxesTouchFingerId = -1;
};
InputManagerState& S() { return RunState::Get<InputManagerState>(); }

Subscribers EmptySubscribers() {
    Subscribers s;
    for (KeyEventType t : kEventTypes) s[t];
    return s;
}

void Append(Subscribers& subs, KeyEventType type, int key, const InputManager::Action& action) {
    subs[type][key].push_back(action);
}

// Searches from the back and removes one match, so a callback subscribed twice stays subscribed
// once: removing A from A, B, A leaves A, B.
void RemoveLast(Subscribers& subs, KeyEventType type, int key, const InputManager::Action& action) {
    auto& byKey = subs[type];
    auto it = byKey.find(key);
    if (it == byKey.end()) return;
    auto& list = it->second;
    for (auto i = list.size(); i-- > 0;) {
        if (list[i] == action) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Dropping the empty list keeps CheckActionsList from polling a key nobody listens to.
    if (list.empty()) byKey.erase(it);
}

glm::vec2 Screen() { return glm::vec2(Input::ScreenSize()); }

}  // namespace

void InputManager::Initialize() {
    InitializeFields();
    FenworkCore::InitializeManagerBehaviour<InputManagerBehaviour>().RegisterInputManager(
        Callable<void()>::From<&InputManager::Check>());
    SceneManager::SceneUnloaded().Add(Callable<void(const SceneInfo&)>::From<&InputManager::OnSceneUnload>());
}

void InputManager::InitializeFields() {
    InputManagerState& s = S();
    if (!s.unregistrableInputSubscribers) s.unregistrableInputSubscribers = EmptySubscribers();
    // Emptying the live table first drops the scene's own subscriptions; the loop then restores
    // the lasting ones in their order.
    s.inputSubscribers = EmptySubscribers();
    for (const auto& [type, byKey] : *s.unregistrableInputSubscribers)
        for (const auto& [key, list] : byKey)
            for (const Action& a : list) Append(s.inputSubscribers, type, key, a);
    s.lastJoystickTouchFingerId = -1;
    s.lastAxesTouchFingerId = -1;
    s.currentAxesInput = s.previousAxesInput = s.joystickInput = glm::vec2(0.0f);
}

void InputManager::OnSceneUnload(const SceneInfo&) { InitializeFields(); }

void InputManager::Subscribe(KeyEventType type, int keyCode, Action subscriberAction, bool unregisterOnSceneUnload) {
    if (!subscriberAction) return;
    InputManagerState& s = S();
    Append(s.inputSubscribers, type, keyCode, subscriberAction);
    // A lasting subscription goes into both tables: the live one makes it work now, the other
    // brings it back after a scene unload.
    if (!unregisterOnSceneUnload) {
        if (!s.unregistrableInputSubscribers) s.unregistrableInputSubscribers = EmptySubscribers();
        Append(*s.unregistrableInputSubscribers, type, keyCode, subscriberAction);
    }
}

void InputManager::Unsubscribe(KeyEventType type, int keyCode, Action subscriberAction) {
    if (!subscriberAction) return;
    InputManagerState& s = S();
    RemoveLast(s.inputSubscribers, type, keyCode, subscriberAction);
    // Without this second removal the next scene unload would bring the callback back.
    if (s.unregistrableInputSubscribers) RemoveLast(*s.unregistrableInputSubscribers, type, keyCode, subscriberAction);
}

// Runs the callbacks at once, inside the caller, without asking whether the key is really down.
void InputManager::SimulateKeyPress(KeyEventType type, int keyCode) {
    const auto& byKey = S().inputSubscribers[type];
    auto it = byKey.find(keyCode);
    if (it == byKey.end()) return;
    const std::vector<Action> list = it->second;  // a callback may change the subscriptions
    for (const Action& a : list) a();
}

bool InputManager::IsTouching() { return Input::TouchCount() > 0; }

glm::vec2 InputManager::GetScreenTouchPosition() {
    if (Input::TouchCount() == 0) return glm::vec2(0.0f);
    // Percent per component: x = 540 on a screen 1080 wide gives 50.
    return 100.0f * Input::GetTouch(0).position / Screen();
}

glm::vec2 InputManager::GetAxesDelta() {
    const InputManagerState& s = S();
    // Both positions are already percentages, so a move from 50 to 50.5 percent gives 50.
    return (s.currentAxesInput - s.previousAxesInput) * 100.0f;
}

glm::vec2 InputManager::GetJoystickInput() { return S().joystickInput; }

float InputManager::GetCenteredHorizontalAxisValue() {
    if (Input::TouchCount() == 0) return 0.0f;
    // Maps left edge, centre and right edge to -1, 0 and 1; a touch at a quarter of the width
    // gives -0.5.
    return 2.0f * (Input::GetTouch(0).position.x / Screen().x) - 1.0f;
}

float InputManager::GetCenteredVerticalAxisValue() {
    if (Input::TouchCount() == 0) return 0.0f;
    return 2.0f * (Input::GetTouch(0).position.y / Screen().y) - 1.0f;
}

// Key callbacks come last, so they read this frame's joystick and axes values.
void InputManager::Check() {
    CheckJoystickInput();
    CheckAxesInput();
    CheckActionsList();
}

void InputManager::CheckJoystickInput() {
    InputManagerState& s = S();
    // Cleared first, so each early return below leaves the stick at zero.
    s.joystickInput = glm::vec2(0.0f);
    if (Input::TouchCount() == 0) return;
    if (s.lastJoystickTouchFingerId == -1) {
        s.touch = Input::GetTouch(0);
        s.lastJoystickTouchFingerId = s.touch.fingerId;
        s.touchStartPosition = s.touch.position;
        return;  // reads zero on the frame it is grabbed
    }
    for (const Touch& t : Input::Touches())
        if (t.fingerId == s.lastJoystickTouchFingerId) s.touch = t;
    if (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled) {
        // Frees the stick; a later frame that still has a touch grabs the first one with a new
        // start point.
        s.lastJoystickTouchFingerId = -1;
        return;
    }
    const glm::vec2 screen = Screen();
    s.joystickInput = (s.touch.position - s.touchStartPosition) / screen;
    // On a 2000 by 1000 screen a drag of 100 pixels to the right is 0.05 of the width; times 2 it
    // becomes 0.1, the same as 100 pixels upwards.
    s.joystickInput.x *= screen.x / screen.y;  // both components in screen heights
    const float length = glm::length(s.joystickInput);
    // Scales both components alike, which keeps the direction: (0.3, 0.4) has length 0.5, is
    // multiplied by 0.4 and becomes (0.12, 0.16).
    if (length > kMaxJoystickLength) s.joystickInput *= kMaxJoystickLength / length;
}

void InputManager::CheckAxesInput() {
    InputManagerState& s = S();
    // Must precede the touch test: with no touch or a resting one the current position then stays
    // equal to the previous one, and the delta is zero.
    s.previousAxesInput = s.currentAxesInput;
    if (Input::TouchCount() == 0) return;
    const Touch& t = Input::GetTouch(0);
    if (t.fingerId != s.lastAxesTouchFingerId) {
        s.lastAxesTouchFingerId = t.fingerId;
        // Setting both positions hides the jump from the old finger's place to the new one's.
        s.currentAxesInput = s.previousAxesInput = GetScreenTouchPosition();
    }
    switch (t.phase) {
        case TouchPhase::Moved: s.currentAxesInput = GetScreenTouchPosition(); break;
        // Needed besides the id check above, because a new touch may carry the same finger id as
        // the last one.
        case TouchPhase::Began: s.currentAxesInput = s.previousAxesInput = GetScreenTouchPosition(); break;
        case TouchPhase::Stationary:
        case TouchPhase::Ended:
        case TouchPhase::Canceled: break;
    }
}

void InputManager::CheckActionsList() {
    InputManagerState& s = S();
    // Callbacks are collected first and called after the scan, since one that subscribes or
    // unsubscribes would change the maps being walked. A callback removed by an earlier one in the
    // same frame therefore still runs.
    std::vector<Action> combined;
    for (KeyEventType type : kEventTypes) {
        for (const auto& [key, list] : s.inputSubscribers[type]) {
            bool include = false;
            switch (type) {
                case KeyEventType::KeyDown: include = Input::GetKeyDown(key); break;
                case KeyEventType::KeyHold: include = Input::GetKey(key); break;
                case KeyEventType::KeyUp: include = Input::GetKeyUp(key); break;
            }
            if (include) combined.insert(combined.end(), list.begin(), list.end());
        }
    }
    for (const Action& a : combined) a();
}

}  // namespace ec::fw
