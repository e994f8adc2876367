// Simple CPU particles: bursts and a steady rate of small camera-facing
// sprites that fly, fall, fade and shrink. The simulation runs in the
// component's Update with the game's delta time, windowed or headless, and
// draws from the run's one random source, so the same seed gives the same
// particles; the game may query the state (IsPlaying, ParticleCount, ...).
//
//   {"type": "ParticleSystem", "duration": 0.6, "looping": false,
//    "startLifetime": [0.3, 0.6], "startSpeed": [1, 2.5], "startSize": 0.05,
//    "startColor": [1, 0.9, 0.6, 1], "colorOverLifetime": [[1,1,1,1],[1,0.4,0.2,0]],
//    "sizeOverLifetime": [1, 0.2], "gravityModifier": 0.5, "bursts": [{"time": 0, "count": 20}],
//    "shape": "Sphere", "radius": 0.02, "stopAction": "Disable"}
//
// Ranges ("startLifetime", "startSpeed", "startSize") take a number or
// [min, max]. "burstCount": n is short for one burst of n at time 0.
// Over-lifetime keys are spaced evenly over a particle's life and multiply
// the start colour / size. Shapes emit from the object's position: Sphere
// (all directions, from within `radius`), Hemisphere and Cone (around +z,
// cone half angle `angle`), Point. With a stop action, the system's object is
// switched off (Disable) or destroyed (Destroy) when a finished system has no
// particle left; a looping system never finishes.
// Play and Stop act on the systems of the children too, as the game expects.
// Switching the object off stops the system and clears its particles.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/EnumNames.h"
#include "engine/scene/Component.h"

namespace ec {

enum class EmitShape : int { Sphere = 0, Hemisphere = 1, Cone = 2, Point = 3 };
enum class StopAction : int { None = 0, Disable = 1, Destroy = 2 };
template <> struct EnumNames<EmitShape> {
    static constexpr std::array<std::string_view, 4> names{"Sphere", "Hemisphere", "Cone", "Point"};
};
template <> struct EnumNames<StopAction> {
    static constexpr std::array<std::string_view, 3> names{"None", "Disable", "Destroy"};
};

struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    float Pick() const;  // from the run's random source; no draw when min == max
};

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    void Read(Fields& f);
};

struct Particle {
    glm::vec3 position{0.0f};  // world space, or the object's with worldSpace false
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;  // start size
    float Life() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
    EC_COMPONENT(ParticleSystem)
public:
    static constexpr int kMaxParticlesLimit = 10000;

    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    FloatRange startLifetime{1.0f, 1.0f};
    FloatRange startSpeed{2.0f, 2.0f};
    FloatRange startSize{0.1f, 0.1f};
    glm::vec4 startColor{1.0f};
    std::vector<glm::vec4> colorOverLifetime;
    std::vector<float> sizeOverLifetime;
    float gravityModifier = 0.0f;  // times 9.81 m/s² downwards
    float drag = 0.0f;             // fraction of speed lost per second
    float rateOverTime = 0.0f;     // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    EmitShape shape = EmitShape::Sphere;
    float radius = 0.0f;
    float angle = 25.0f;  // cone half angle, degrees
    int maxParticles = 500;
    bool worldSpace = true;
    StopAction stopAction = StopAction::None;
    bool additive = false;
    std::string sprite = "circle";  // circle, disc, ring, star

    void Read(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Starts (or restarts, if it had stopped) emitting from time 0.
    void Play(bool withChildren = true);
    // Stops emitting; living particles fade out unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now.
    void Emit(int count);
    // Advances the simulation by `dt` seconds (Update does it each frame).
    void Simulate(float dt);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Playing or still has particles.
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    float PlaybackTime() const { return time_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    // A particle's colour and size now, with the over-lifetime keys applied.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

private:
    // This system, then with children every other one below its object
    // (inactive ones too); a visit, not a list: vfx start and stop in play.
    template <class F> void ForEachSystem(bool withChildren, F f);
    void EmitBursts(float from, float to);
    void Finish();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;
};

}  // namespace ec
