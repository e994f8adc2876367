// Plays an AnimatorController on the bones under its object: integer
// parameters pick the state, the state's clip poses the bones each frame, and
// the end of a clip that does not loop tells the object's components.
//
//   {"type": "Animator", "controller": "Room/Patient Animator", "speed": 1}
//
//   static constexpr int State = Animator::StringToHash("State");
//   anim->SetInteger(State, 1);   // the state is changed at the animator's next Update
//
// Each frame (Update, game time): parameters that changed since the last
// frame enter the state whose condition they now meet (cross-fading from the
// pose shown, except for the first change after the object is shown, which
// snaps); then the clip advances and poses its bones. Bones a clip does not
// key go back to the pose they had when the animator was created. When a clip
// that does not loop reaches its end, every AnimationEventReceiver on the
// animator's object gets the clip's end event by name (once per play), and a
// state with `next` goes on to it.
// Showing the object again (OnEnable) starts over: parameters at their
// defaults, the default state, time 0 (as a phone game engine's animator does
// unless told to keep its state).
// Not here: float, bool or trigger parameters, layers, masks, root motion,
// events in the middle of a clip.
#pragma once
#include "engine/core/Time.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ec {

// A component that takes animation events from the Animator on its object.
// Returns whether it knew the function (an event nobody knows is warned about).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(std::string_view function) = 0;
};

class Animator : public Component {
    EC_COMPONENT(Animator)
public:
    // The identifier of a parameter name (FNV-1a, the same in every run).
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<std::uint8_t>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    void Read(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // A controller made in code; binds the bones at once.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    float Speed() const { return speed; }

    // The state playing (empty without a controller), its seconds played and
    // the clip's time as a fraction of its length (above 1 past the end).
    std::string_view CurrentStateName() const;
    float StateTime() const { return static_cast<float>(time_); }
    float NormalizedTime() const;
    bool IsInTransition() const { return blendDuration_ > 0.0f && !Time::Reached(blendElapsed_, blendDuration_); }

    // Advances by `dt` seconds as Update does (Update passes the frame's game time).
    void Advance(float dt);

private:
    struct Channel {
        Ref<GameObject> bone;
        AnimatedProperty property = AnimatedProperty::Position;
        glm::vec3 bind{0.0f};
        glm::quat bindRotation{1, 0, 0, 0};
        glm::vec3 from{0.0f};
        glm::quat fromRotation{1, 0, 0, 0};
    };

    void Bind();
    void Restart();
    void CheckParameters();
    void EnterState(int index, bool crossFade);
    void Sample();
    void Fire(const std::string& function);
    int ParameterSlot(int id) const;

    std::string controllerPath;
    float speed = 1.0f;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<int> ids_;
    std::vector<int> values_;
    std::vector<int> seen_;  // values at the last check
    std::vector<Channel> channels_;
    std::vector<std::vector<int>> trackOf_;  // per state: channel -> track index, -1 = bind pose
    int current_ = -1;
    // Summed in double, as the engine's clocks: a float sum of 1/60 s steps
    // ends a clip or a cross-fade a frame late.
    double time_ = 0.0;
    float blendDuration_ = 0.0f;
    double blendElapsed_ = 0.0;
    bool endReached_ = false;
    bool crossFadeReady_ = false;  // a pose of this showing has been played
    std::uint64_t entries_ = 0;
    bool warnedParameter_ = false;
};

}  // namespace ec
