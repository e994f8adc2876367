/*
 * Keeps a pool of particles in a vector and moves it forward once a frame. Update passes the
 * frame's delta time to Simulate, which ages, moves and removes living particles, then sends due
 * bursts and the steady rate through Emit. Play and Stop only set flags and clocks that the next
 * Simulate acts on, for one system or a whole subtree. The playing flag outlasts the emitting flag
 * until the last particle dies, and only then does the stop action run. OnEnable and OnDisable
 * also keep the renderer's list of systems up to date.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ec {

EC_REGISTER_COMPONENT(ParticleSystem);

namespace {

constexpr float kGravity = 9.81f;

void ReadRange(Fields& f, std::string_view name, FloatRange& out) {
    const nlohmann::json* it = f.Find(name);
    if (!it) return;
    if (it->is_number()) {
        out.min = out.max = it->get<float>();
    } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        out.min = (*it)[0].get<float>();
        out.max = (*it)[1].get<float>();
        if (out.max < out.min) f.Fail(name, "should be [min, max] with min not above max");
    } else {
        f.Fail(name, "should be a number or [min, max]");
    }
    // With max held at or above min, testing min covers both ends.
    if (out.min < 0.0f) f.Fail(name, "should not be below 0");
}

// Evenly spaced keys, blended linearly.
template <class T> T Sample(const std::vector<T>& keys, float t, T none) {
    // With three keys and t = 0.75, x is 1.5, so i = 1 and u = 0.5: halfway between the second and
    // third key.
    if (keys.empty()) return none;
    if (keys.size() == 1) return keys.front();
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    // The cap keeps i + 1 in range: at t = 1 with three keys, x is 2 but i stays 1, and u = 1
    // gives the last key.
    const auto i = std::min(static_cast<std::size_t>(x), keys.size() - 2);
    const float u = x - static_cast<float>(i);
    return keys[i] + (keys[i + 1] - keys[i]) * u;
}

}  // namespace

float FloatRange::Pick() const { return min == max ? min : Random::Range(min, max); }

void ParticleBurst::Read(Fields& f) {
    f("time", time);
    f("count", count, 0, ParticleSystem::kMaxParticlesLimit);
    if (time < 0.0f) f.Fail("time", "should not be below 0");
}

void ParticleSystem::Read(Fields& f) {
    f("duration", duration);
    f("looping", looping);
    f("playOnAwake", playOnAwake);
    ReadRange(f, "startLifetime", startLifetime);
    ReadRange(f, "startSpeed", startSpeed);
    ReadRange(f, "startSize", startSize);
    f("startColor", startColor);
    f("colorOverLifetime", colorOverLifetime);
    f("sizeOverLifetime", sizeOverLifetime);
    f("gravityModifier", gravityModifier);
    f("drag", drag);
    f("rateOverTime", rateOverTime);
    f("bursts", bursts);
    // Adds to whatever "bursts" gave instead of replacing it, so it has to be read after it.
    if (f.Has("burstCount")) {
        int n = 0;
        f("burstCount", n, 0, kMaxParticlesLimit);
        bursts.push_back({0.0f, n});
    }
    f("shape", shape);
    f("radius", radius);
    f("angle", angle);
    f("maxParticles", maxParticles);
    f("worldSpace", worldSpace);
    f("stopAction", stopAction);
    f("additive", additive);
    f("sprite", sprite);
    // Written as a negation so that NaN fails too.
    if (!(duration > 0.0f)) f.Fail("duration", "should be above 0");
    if (rateOverTime < 0.0f) f.Fail("rateOverTime", "should not be below 0");
    if (maxParticles < 0 || maxParticles > kMaxParticlesLimit) f.Fail("maxParticles", "should be from 0 to 10000");
    if (sprite != "circle" && sprite != "disc" && sprite != "ring" && sprite != "star")
        f.Fail("sprite", "should be circle, disc, ring or star");
    // Room for all its particles with its load, not at its first enable in play.
    particles_.reserve(static_cast<std::size_t>(maxParticles));
}

void ParticleSystem::OnEnable() {
    RenderLists::Join(RenderLists::Get().particles, this);
    // A system added in code makes its room here.
    if (particles_.capacity() == 0) particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    RenderLists::Leave(RenderLists::Get().particles, this);
    Stop(false, true);
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

namespace {
// Skips self, which ForEachSystem has already called, but takes in other systems on the same
// object. The callbacks only set fields and clear particles, so the tree does not change under the
// walk.
template <class F> void VisitBelow(const GameObject& o, const ParticleSystem* self, F& f) {
    for (const auto& c : o.Components())
        if (auto* s = dynamic_cast<ParticleSystem*>(c.get()); s && s != self && !s->IsDestroyed()) f(s);
    for (const Transform* ch : o.GetTransform().Children()) VisitBelow(ch->GetGameObject(), self, f);
}
}  // namespace

template <class F> void ParticleSystem::ForEachSystem(bool withChildren, F f) {
    f(this);
    if (withChildren) VisitBelow(GetGameObject(), this, f);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem* s) {
        // Leaves only this system's visit; the children still get theirs. A system that has
        // finished emitting but has living particles starts again from 0 and keeps them.
        if (s->playing_ && s->emitting_) return;  // already playing: goes on
        s->playing_ = true;
        s->emitting_ = true;
        s->time_ = 0.0f;
        s->rateCarry_ = 0.0f;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachSystem(withChildren, [clear](ParticleSystem* s) {
        s->emitting_ = false;
        // With playing_ off, Simulate does not reach Finish, so a system stopped by this call does
        // not run its stop action. Particles left alive still move and age.
        s->playing_ = false;
        if (clear) s->particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem* s) { s->particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    const glm::quat rot = GetTransform().Rotation();
    const float cosMax = std::cos(glm::radians(std::clamp(angle, 0.0f, 180.0f)));
    // Whatever exceeds maxParticles is dropped, not held back: with 490 alive and a limit of 500,
    // Emit(20) adds 10. The order of the random draws below is part of what a seed reproduces.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.lifetime = startLifetime.Pick();
        const float speed = startSpeed.Pick();
        p.size = startSize.Pick();
        glm::vec3 dir{0.0f, 0.0f, 1.0f};
        glm::vec3 offset{0.0f};
        switch (shape) {
            case EmitShape::Sphere:
            case EmitShape::Hemisphere: {
                glm::vec3 v = Random::InsideUnitSphere();
                // A vector this close to zero has no usable direction to normalize.
                if (glm::dot(v, v) < 1e-8f) v = {0.0f, 0.0f, 1.0f};
                dir = glm::normalize(v);
                if (shape == EmitShape::Hemisphere) dir.z = std::abs(dir.z);
                offset = dir * (radius * Random::Value());
                break;
            }
            case EmitShape::Cone: {
                // Equal steps in z cover equal areas of a sphere. At a 60 degree angle, cosMax is
                // 0.5 and z runs from 0.5 to 1.
                const float z = cosMax + (1.0f - cosMax) * Random::Value();  // even over the cap
                const float phi = Random::Range(0.0f, 6.2831853f);
                const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
                dir = {r * std::cos(phi), r * std::sin(phi), z};
                const glm::vec2 disc = Random::InsideUnitCircle() * radius;
                offset = {disc.x, disc.y, 0.0f};
                break;
            }
            case EmitShape::Point: break;
        }
        if (worldSpace) {
            p.position = glm::vec3(toWorld * glm::vec4(offset, 1.0f));
            // Only the rotation is applied, so the object's scale moves the start position but
            // leaves the speed alone.
            p.velocity = rot * dir * speed;
        } else {
            p.position = offset;
            p.velocity = dir * speed;
        }
        particles_.push_back(p);
    }
}

// The window includes from but not to, so a burst on the border between two steps fires once.
void ParticleSystem::EmitBursts(float from, float to) {
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f || !std::isfinite(dt)) return;
    // Gravity pulls down in the world; a local system's particles feel it in
    // the object's space.
    glm::vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    if (!worldSpace) gravity = glm::inverse(GetTransform().Rotation()) * gravity;
    // Held at 0 so that a long step stops a particle instead of reversing it: drag 4 with dt 0.5
    // would give -1.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so the dead free their places under maxParticles and new particles are
    // not aged in the step that makes them.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        float to = time_ + dt;
        // With duration 1, time_ 0.9 and dt 0.3, bursts from 0.9 to the end fire first, then those
        // from 0 up to 0.2, where the next step begins.
        if (to >= duration && looping) {
            EmitBursts(time_, duration + 1e-6f);
            to -= duration;
            EmitBursts(0.0f, to);
        } else {
            // A burst at the very end of a finite run still fires.
            EmitBursts(time_, to >= duration ? duration + 1e-6f : to);
        }
        // Keeps the fraction between steps: at 10 per second and dt 0.016 each step adds 0.16, so
        // the seventh reaches 1.12, emits one and carries 0.12.
        rateCarry_ += rateOverTime * dt;
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Emit(n);
        time_ = looping ? to : std::min(to, duration);
        if (!looping && to >= duration) emitting_ = false;
    }
    // Stays last, since Finish may switch the object off, and OnDisable then clears the particles.
    if (playing_ && !emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Finish() {
    playing_ = false;
    if (stopAction == StopAction::Disable) GetGameObject().SetActive(false);
    else if (stopAction == StopAction::Destroy) GameObject::Destroy(GetGameObject());
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    return startColor * Sample(colorOverLifetime, p.Life(), glm::vec4{1.0f});
}

float ParticleSystem::SizeOf(const Particle& p) const { return p.size * Sample(sizeOverLifetime, p.Life(), 1.0f); }

}  // namespace ec
