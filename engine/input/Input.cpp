#include "engine/input/Input.h"

#include <algorithm>
#include "engine/core/RunState.h"

namespace ec {
namespace {
enum class RawKind { Down, Move, Up, Cancel };
struct Raw {
    RawKind kind;
    int finger;
    glm::vec2 position;
};
struct Finger {
    int id;
    glm::vec2 position;
    glm::vec2 lastFramePosition;
    bool down = true;
    bool began = true;
    bool ended = false;
    bool canceled = false;
};
struct InputState {
    glm::ivec2 screen{1080, 1920};
    std::vector<Raw> raw;
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
};
InputState& S() { return RunState::Get<InputState>(); }
}  // namespace

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<std::size_t>(index)); }
const std::vector<Touch>& Input::Touches() { return S().touches; }
glm::ivec2 Input::ScreenSize() { return S().screen; }
void Input::SetScreenSize(glm::ivec2 size) { S().screen = size; }

void Input::FingerDown(int id, glm::vec2 p) { S().raw.push_back({RawKind::Down, id, p}); }
void Input::FingerMove(int id, glm::vec2 p) { S().raw.push_back({RawKind::Move, id, p}); }
void Input::FingerUp(int id, glm::vec2 p) { S().raw.push_back({RawKind::Up, id, p}); }
void Input::FingerCancel(int id) { S().raw.push_back({RawKind::Cancel, id, {}}); }

void Input::BeginFrame() {
    auto& s = S();
    // Fingers that ended last frame are gone now.
    std::erase_if(s.fingers, [](const Finger& f) { return f.ended || f.canceled; });
    for (auto& f : s.fingers) {
        f.began = false;
        f.lastFramePosition = f.position;
    }
    for (const Raw& r : s.raw) {
        auto it = std::find_if(s.fingers.begin(), s.fingers.end(), [&](const Finger& f) { return f.id == r.finger; });
        switch (r.kind) {
            case RawKind::Down:
                if (it == s.fingers.end()) s.fingers.push_back(Finger{r.finger, r.position, r.position});
                break;
            case RawKind::Move:
                if (it != s.fingers.end() && !it->ended) it->position = r.position;
                break;
            case RawKind::Up:
                if (it != s.fingers.end()) {
                    it->position = r.position;
                    it->ended = true;
                }
                break;
            case RawKind::Cancel:
                if (it != s.fingers.end()) it->canceled = true;
                break;
        }
    }
    s.raw.clear();
    s.touches.clear();
    for (const auto& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.began ? glm::vec2(0.0f) : f.position - f.lastFramePosition;
        if (f.canceled) t.phase = TouchPhase::Canceled;
        else if (f.ended) t.phase = TouchPhase::Ended;
        else if (f.began) t.phase = TouchPhase::Began;
        else if (t.deltaPosition != glm::vec2(0.0f)) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        s.touches.push_back(t);
    }
}

}  // namespace ec
