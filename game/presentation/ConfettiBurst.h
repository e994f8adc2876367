// A burst of confetti for a win: `count` pieces, made once under the
// component's object and hidden (scale 0), that Play shoots out from the
// object's centre and lets flutter down while they fade. Each piece's
// sprite, colour, size, direction and spin come from a small generator of
// its own seeded with `seed`, so a burst looks the same every time and the
// game's random source is left alone.
//
//   {"type": "ConfettiBurst", "count": 40, "seed": 7,
//    "sprites": ["rounded:4", "star", "circle"],
//    "colors": [[1, 0.8, 0.2, 1], [0.3, 0.8, 1, 1]],
//    "sizeMin": [18, 10], "sizeMax": [34, 18],
//    "burstRadiusMin": 180, "burstRadiusMax": 520, "burstAspect": 0.7, "burstDuration": 0.5,
//    "fallDistance": 420, "fallSpread": 0.4, "fallDuration": 1.6, "fadeDuration": 0.6,
//    "spinDegrees": 540}
//
// Not here: when it plays (LevelEndBannerController).
#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/scene/Component.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class ConfettiBurst : public Component {
    EC_COMPONENT(ConfettiBurst)
public:
    void Read(Fields& f) override;
    void Awake() override;

    void Play();
    const std::vector<GameObject*>& Pieces() const { return pieces; }

private:
    float Next();  // 0..1

    int count = 40;
    unsigned seed = 7;
    std::vector<std::string> sprites{"rounded:4"};
    std::vector<glm::vec4> colors{glm::vec4(1.0f)};
    glm::vec2 sizeMin{18.0f, 10.0f};
    glm::vec2 sizeMax{34.0f, 18.0f};
    float burstRadiusMin = 180.0f;
    float burstRadiusMax = 520.0f;
    float burstAspect = 0.7f;     // the burst's height over its width
    float burstDuration = 0.5f;
    float fallDistance = 420.0f;
    float fallSpread = 0.4f;      // each piece falls fallDistance x (1 ± fallSpread)
    float fallDuration = 1.6f;
    float fadeDuration = 0.6f;    // at the end of the fall
    float spinDegrees = 540.0f;

    std::vector<GameObject*> pieces;
    unsigned state = 0;
};

}  // namespace ec::game
