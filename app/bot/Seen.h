// What both bots read off the screen in the same way: which location is on
// show, a Room button (ready to take a tap, and where), and the tweezers'
// gauge as drawn. Plain values only.
#pragma once
#include <glm/glm.hpp>

namespace ec::app::bot {

enum class Location { None, Room, Ear };

struct SeenButton {
    bool ready = false;  // shown and taking taps
    glm::vec2 centre{0.0f};
};

struct SeenGauge {
    bool open = false;
    float needle = 0.0f;  // degrees
    float low = 0.0f;     // the green zone, open interval (low, high)
    float high = 0.0f;
};

}  // namespace ec::app::bot
