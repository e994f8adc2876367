/*
 * Plays a controller's clips on the local transforms of the bones, one state at a time. Bind
 * builds one channel for each bone and property that a clip keys; Restart puts the parameters back
 * to their defaults and enters the default state. From then on Update advances the time, lets
 * changed parameters pick a state, writes the pose and handles the end of the clip. A property the
 * current clip does not key returns to its value at bind time. Bind has to run before Restart for
 * each new controller, because slots and track maps follow that controller's order.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ec {

EC_REGISTER_COMPONENT(Animator);

void Animator::Read(Fields& f) {
    f("controller", controllerPath);
    f("speed", speed);
    if (speed < 0.0f) f.Fail("speed", "should not be negative");
}

void Animator::Awake() {
    // A controller given through SetController before this point wins over the path.
    if (controller_ || controllerPath.empty()) return;
    auto loaded = Resources::Load<AnimatorController>(controllerPath);
    if (!loaded) {
        log::Error("Animator on '{}': no animator controller at '{}'", GetGameObject().Name(), controllerPath);
        return;
    }
    controller_ = std::move(loaded);
    Bind();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Bind();
    // While disabled, only the binding is done; OnEnable restarts later.
    if (IsActiveAndEnabled()) Restart();
}

// Hiding and showing the object therefore starts over, with parameters back at their defaults.
void Animator::OnEnable() { Restart(); }

void Animator::Update() { Advance(Time::DeltaTime()); }

// The first pass gathers channels over all states, the second maps them to tracks for each state.
// The bind values are the bones' values at this moment, so whatever pose they are in becomes the
// one unkeyed properties return to.
void Animator::Bind() {
    channels_.clear();
    trackOf_.clear();
    ids_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) ids_.push_back(StringToHash(p.name));
    std::vector<std::string> missing;
    for (const auto& state : controller_->states) {
        for (const auto& track : state.clip.tracks) {
            // Compares the bone found, not the path text, so two paths leading to the same
            // transform share a channel.
            const bool known = std::any_of(channels_.begin(), channels_.end(), [&](const Channel& c) {
                const Transform* bone = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
                return c.property == track.property && c.bone.Get() && &c.bone->GetTransform() == bone;
            });
            if (known) continue;
            Transform* bone = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
            if (!bone) {
                // Several tracks may key the same missing bone; it is logged once per Bind.
                if (std::find(missing.begin(), missing.end(), track.path) == missing.end()) {
                    missing.push_back(track.path);
                    log::Error("Animator on '{}': {} keys '{}', which is not under the object", GetGameObject().Name(),
                               controllerPath.empty() ? std::string("its controller") : "'" + controllerPath + "'", track.path);
                }
                continue;
            }
            Channel c;
            c.bone = RefTo(&bone->GetGameObject());
            c.property = track.property;
            c.bind = track.property == AnimatedProperty::Position ? bone->LocalPosition()
                     : track.property == AnimatedProperty::Scale  ? bone->LocalScale()
                                                                  : bone->LocalEulerAngles();
            // Kept as a quaternion so that returning to the bind pose needs no conversion from
            // Euler angles.
            c.bindRotation = bone->LocalRotation();
            channels_.push_back(c);
        }
    }
    for (const auto& state : controller_->states) {
        // Index of the track driving each channel, -1 for none. With channels for Rig position and
        // Rig rotation, a clip that keys only the rotation gives {-1, 0}. If two tracks key the
        // same channel, the first wins.
        std::vector<int> map(channels_.size(), -1);
        for (std::size_t ci = 0; ci < channels_.size(); ++ci) {
            const Transform* bone = &channels_[ci].bone->GetTransform();
            for (std::size_t ti = 0; ti < state.clip.tracks.size(); ++ti) {
                const auto& track = state.clip.tracks[ti];
                const Transform* at = track.path.empty() ? &GetTransform() : GetTransform().Find(track.path);
                if (at == bone && track.property == channels_[ci].property) {
                    map[ci] = static_cast<int>(ti);
                    break;
                }
            }
        }
        trackOf_.push_back(std::move(map));
    }
}

void Animator::Restart() {
    values_.clear();
    if (controller_)
        for (const auto& p : controller_->parameters) values_.push_back(p.defaultValue);
    // Defaults do not count as changes, so the default state is entered even if another state
    // matches a default value.
    seen_ = values_;
    // Until Advance has run once, a state chosen by a parameter is entered without a fade, so an
    // object just shown does not blend out of its default pose.
    crossFadeReady_ = false;
    current_ = -1;
    if (!controller_) return;
    EnterState(controller_->defaultIndex, false);
    Sample();
}

int Animator::ParameterSlot(int id) const {
    for (std::size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) return static_cast<int>(i);
    return -1;
}

// The value takes effect at the next Advance. values_ is empty until the first Restart, so an
// earlier call is dropped with the same warning, which is given once per Animator.
void Animator::SetInteger(int id, int value) {
    const int slot = ParameterSlot(id);
    if (slot < 0 || static_cast<std::size_t>(slot) >= values_.size()) {
        if (!warnedParameter_) log::Warn("Animator on '{}': no integer parameter with id {}", GetGameObject().Name(), id);
        warnedParameter_ = true;
        return;
    }
    values_[static_cast<std::size_t>(slot)] = value;
}

int Animator::GetInteger(int id) const {
    const int slot = ParameterSlot(id);
    return slot >= 0 && static_cast<std::size_t>(slot) < values_.size() ? values_[static_cast<std::size_t>(slot)] : 0;
}

std::string_view Animator::CurrentStateName() const {
    if (!controller_ || current_ < 0) return {};
    return controller_->states[static_cast<std::size_t>(current_)].name;
}

float Animator::NormalizedTime() const {
    if (!controller_ || current_ < 0) return 0.0f;
    const float len = controller_->states[static_cast<std::size_t>(current_)].clip.length;
    // Not limited to 1, for looping clips or finished ones: time 5 in a clip of length 2 gives
    // 2.5.
    return len > 0.0f ? time_ / len : 1.0f;
}

void Animator::CheckParameters() {
    for (std::size_t p = 0; p < values_.size(); ++p) {
        // Reacts to changes, not to values: going from 0 to 1 and back to 0 between two updates
        // does nothing. The first matching state ends the search, and it is not restarted if it is
        // already current.
        if (values_[p] == seen_[p]) continue;
        seen_[p] = values_[p];
        for (std::size_t s = 0; s < controller_->states.size(); ++s) {
            const AnimatorState& state = controller_->states[s];
            if (state.parameterIndex != static_cast<int>(p) || state.equals != values_[p]) continue;
            if (static_cast<int>(s) != current_) EnterState(static_cast<int>(s), true);
            break;
        }
    }
}

void Animator::EnterState(int index, bool crossFade) {
    blendDuration_ = 0.0f;
    blendElapsed_ = 0.0;
    if (crossFade && crossFadeReady_ && controller_->transitionDuration > 0.0f) {
        // The fade starts from the bones as they stand, so a switch in the middle of a fade
        // continues from the mixed pose without a jump.
        for (Channel& c : channels_) {
            GameObject* bone = c.bone.Get();
            if (!bone) continue;
            const Transform& t = bone->GetTransform();
            c.from = c.property == AnimatedProperty::Position ? t.LocalPosition() : t.LocalScale();
            c.fromRotation = t.LocalRotation();
        }
        blendDuration_ = controller_->transitionDuration;
    }
    current_ = index;
    time_ = 0.0;
    endReached_ = false;
    // Lets Advance notice that an event receiver entered a state, even the same one again.
    ++entries_;
}

void Animator::Sample() {
    const AnimatorState& state = controller_->states[static_cast<std::size_t>(current_)];
    const auto& map = trackOf_[static_cast<std::size_t>(current_)];
    const float len = state.clip.length;
    float t;
    // A loop wraps: time 5 in a clip of length 2 samples at 1.
    if (state.clip.loop) t = len > 0.0f ? static_cast<float>(std::fmod(time_, static_cast<double>(len))) : 0.0f;
    else t = Time::Reached(time_, len) ? len : static_cast<float>(time_);
    // Share of the new pose: 0.1 s into a 0.4 s fade gives 0.25. Without a fade, or once it is
    // over, it is 1 and the values are set unmixed.
    const float w = blendDuration_ > 0.0f && !Time::Reached(blendElapsed_, blendDuration_)
                        ? std::clamp(static_cast<float>(blendElapsed_ / blendDuration_), 0.0f, 1.0f)
                        : 1.0f;
    for (std::size_t ci = 0; ci < channels_.size(); ++ci) {
        Channel& c = channels_[ci];
        GameObject* bone = c.bone.Get();
        if (!bone) continue;
        Transform& tr = bone->GetTransform();
        const int ti = map[ci];
        const glm::vec3 v = ti >= 0 ? state.clip.tracks[static_cast<std::size_t>(ti)].Sample(t) : c.bind;
        switch (c.property) {
            case AnimatedProperty::Position: tr.SetLocalPosition(w < 1.0f ? glm::mix(c.from, v, w) : v); break;
            case AnimatedProperty::Scale: tr.SetLocalScale(w < 1.0f ? glm::mix(c.from, v, w) : v); break;
            case AnimatedProperty::Rotation: {
                const glm::quat q = ti >= 0 ? Transform::EulerToQuat(v) : c.bindRotation;
                tr.SetLocalRotation(w < 1.0f ? glm::slerp(c.fromRotation, q, w) : q);
                break;
            }
        }
    }
}

void Animator::Advance(float dt) {
    if (!controller_ || current_ < 0) return;
    // Comes before state is taken, so this frame already poses the state a parameter has just
    // chosen.
    CheckParameters();
    const AnimatorState& state = controller_->states[static_cast<std::size_t>(current_)];
    // The state's own speed scales the clip but not the fade: dt 0.1, speed 2 and state speed 0.5
    // add 0.1 to the time and 0.2 to the fade.
    const double step = static_cast<double>(dt) * speed;
    time_ += step * state.speed;
    blendElapsed_ += step;
    Sample();
    crossFadeReady_ = true;
    if (state.clip.loop || endReached_ || !Time::Reached(time_, state.clip.length)) return;
    // Set before the event, so the end is handled once per entry while a finished clip holds its
    // last pose.
    endReached_ = true;
    const std::uint64_t entry = entries_;
    if (!state.clip.endEvent.empty()) Fire(state.clip.endEvent);
    // A receiver may have hidden the object (which restarts it when shown) or
    // changed the state itself.
    if (!IsActiveAndEnabled() || entries_ != entry) return;
    if (state.nextIndex >= 0) EnterState(state.nextIndex, true);
}

void Animator::Fire(const std::string& function) {
    bool handled = false;
    const auto& components = GetGameObject().Components();
    // Indexed, with the size read on each pass, because a receiver may add components and
    // invalidate iterators.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroyed()) continue;
        // The call stands left of ||, so later receivers still hear the event after one has
        // handled it.
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c)) handled = receiver->OnAnimationEvent(function) || handled;
        if (GetGameObject().IsDestroyed()) break;
    }
    if (!handled) log::Warn("Animator on '{}': nothing on the object takes the animation event '{}'", GetGameObject().Name(), function);
}

}  // namespace ec
