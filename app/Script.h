// Input scripts: a JSON file of actions by frame number, played into the same
// input path as the window's fingers.
//   {"actions": [
//     {"frame": 10, "type": "touch", "finger": 0, "phase": "Began", "x": 540, "y": 300},
//     {"frame": 12, "type": "touch", "finger": 0, "phase": "Moved", "fx": 0.5, "fy": 0.25},
//     {"frame": 14, "type": "touch", "finger": 0, "phase": "Ended", "fx": 0.5, "fy": 0.25},
//     {"frame": 20, "type": "pause"}, {"frame": 30, "type": "resume"},
//     {"frame": 40, "type": "focusLost"}, {"frame": 41, "type": "focusGained"},
//     {"frame": 99, "type": "quit"}]}
// Positions are pixels from the bottom-left corner ("x","y") or fractions of
// the screen ("fx","fy"). A malformed entry is reported by its index and field.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include "engine/input/Input.h"

namespace ec::app {

struct ScriptAction {
    enum class Type { Touch, Pause, Resume, FocusLost, FocusGained, Quit };
    long long frame = 0;
    Type type = Type::Touch;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    bool fractional = false;
};

struct Script {
    std::vector<ScriptAction> actions;  // sorted by frame, stable

    // Plays the actions of `frame` into the input and the application.
    void Play(long long frame, glm::ivec2 screen);
    std::size_t next = 0;
};

// Parses a script document; on failure returns nullopt and sets `error` to one
// line naming the entry and the field.
std::optional<Script> ParseScript(const nlohmann::json& doc, std::string& error);
std::optional<Script> LoadScript(const std::string& path, std::string& error);

}  // namespace ec::app
