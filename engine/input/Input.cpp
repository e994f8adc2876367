/*
 * Sources append raw events to a queue in the run's InputState, and nothing the game reads changes
 * until BeginFrame works through that queue. BeginFrame retires finished fingers, applies waiting
 * and new events to the finger and key state, then rebuilds the touch list the getters return. An
 * event that would be a second change of the same finger or key goes to a deferred list, which is
 * applied first in the next frame. The getters therefore give the same answers from one BeginFrame
 * to the next.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>
#include "engine/core/RunState.h"

namespace ec {
namespace {

enum class RawKind { Down, Move, Up, Cancel, CancelAll, KeyDown, KeyUp };
struct Raw {
    RawKind kind;
    int id;  // finger id or key code
    glm::vec2 position{0.0f};
};

// A finger on the screen, kept across frames. One that ended or was cancelled stays in the list
// until the next BeginFrame, so that its last phase can be reported.
struct Finger {
    int id;
    glm::vec2 position;
    glm::vec2 lastFramePosition;
    bool began = true;
    bool ended = false;
    bool canceled = false;
};

struct InputState {
    glm::ivec2 screen = Input::kDefaultScreenSize;
    std::vector<Raw> raw;       // reported since the last frame
    std::vector<Raw> deferred;  // held back from the last frame (one change per frame)
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    std::set<int> keysHeld, keysDown, keysUp;
    // Scratch of BeginFrame, kept so that a frame with touches allocates nothing.
    std::vector<Raw> events;
    std::vector<int> changedFingers, changedKeys;

    // Room for ten fingers and a few reports each, made with the run: the
    // first touches of play then allocate nothing either.
    static constexpr std::size_t kFingers = 10, kReports = 4 * kFingers;
    InputState() {
        for (auto* list : {&raw, &deferred, &events}) list->reserve(kReports);
        fingers.reserve(kFingers);
        touches.reserve(kFingers);
        changedFingers.reserve(kFingers);
        changedKeys.reserve(kFingers);
    }
};
InputState& S() { return RunState::Get<InputState>(); }

bool IsKeyEvent(RawKind k) { return k == RawKind::KeyDown || k == RawKind::KeyUp; }

}  // namespace

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<std::size_t>(index)); }
// The reference stays valid, but its elements are replaced at the next BeginFrame.
const std::vector<Touch>& Input::Touches() { return S().touches; }
bool Input::GetKey(int keyCode) { return S().keysHeld.contains(keyCode); }
bool Input::GetKeyDown(int keyCode) { return S().keysDown.contains(keyCode); }
bool Input::GetKeyUp(int keyCode) { return S().keysUp.contains(keyCode); }

glm::ivec2 Input::ScreenSize() { return S().screen; }
void Input::SetScreenSize(glm::ivec2 size) {
    InputState& s = S();
    const glm::ivec2 now = glm::max(size, glm::ivec2(1));
    if (now == s.screen) return;
    // A finger resting on the glass stays where it is, at the same fraction
    // of the screen: a resize in the middle of a drag is no movement.
    const glm::vec2 scale = glm::vec2(now) / glm::vec2(s.screen);
    // Both positions are scaled so that their difference holds no jump. Going from 1080x1920 to
    // 540x960 gives a scale of 0.5, and a resting finger at (200, 400) has both at (100, 200),
    // still a zero delta.
    for (Finger& f : s.fingers) {
        f.position *= scale;
        f.lastFramePosition *= scale;
    }
    for (auto* list : {&s.raw, &s.deferred})
        for (Raw& r : *list) r.position *= scale;
    s.screen = now;
}

void Input::FingerDown(int id, glm::vec2 p) { S().raw.push_back({RawKind::Down, id, p}); }
void Input::FingerMove(int id, glm::vec2 p) { S().raw.push_back({RawKind::Move, id, p}); }
void Input::FingerUp(int id, glm::vec2 p) { S().raw.push_back({RawKind::Up, id, p}); }
void Input::FingerCancel(int id) { S().raw.push_back({RawKind::Cancel, id}); }
void Input::CancelAllFingers() { S().raw.push_back({RawKind::CancelAll, 0}); }
void Input::KeyPressed(int keyCode) { S().raw.push_back({RawKind::KeyDown, keyCode}); }
void Input::KeyReleased(int keyCode) { S().raw.push_back({RawKind::KeyUp, keyCode}); }

void Input::BeginFrame() {
    InputState& s = S();
    // Fingers that ended or were cancelled last frame are gone now.
    std::erase_if(s.fingers, [](const Finger& f) { return f.ended || f.canceled; });
    // This must come before the events are applied: it fixes the point from which this frame's
    // delta is measured.
    for (Finger& f : s.fingers) {
        f.began = false;
        f.lastFramePosition = f.position;
    }
    s.keysDown.clear();
    s.keysUp.clear();

    std::vector<Raw>& events = s.events;
    // Deferred events are older than the raw ones, so they go first. Working on a copy lets the
    // loop below push to the deferred list while it iterates.
    events.assign(s.deferred.begin(), s.deferred.end());
    s.deferred.clear();
    events.insert(events.end(), s.raw.begin(), s.raw.end());
    s.raw.clear();

    // Ids (fingers; keys in their own list) that changed phase this frame.
    auto& changedFingers = s.changedFingers;
    // Kept apart from the fingers because a key code may equal a finger id.
    auto& changedKeys = s.changedKeys;
    changedFingers.clear();
    changedKeys.clear();
    auto changed = [](const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    auto find = [&](int id) {
        return std::find_if(s.fingers.begin(), s.fingers.end(), [id](const Finger& f) { return f.id == id; });
    };
    for (const Raw& r : events) {
        if (IsKeyEvent(r.kind)) {
            // Once a key has changed, its later events all wait, which keeps their order. Press,
            // release, press in one frame is spread over three frames.
            if (changed(changedKeys, r.id)) {
                s.deferred.push_back(r);
                continue;
            }
            // A repeated press of a held key does nothing and does not count as a change, so a
            // release after it still applies in this frame.
            if (r.kind == RawKind::KeyDown && !s.keysHeld.contains(r.id)) {
                s.keysHeld.insert(r.id);
                s.keysDown.insert(r.id);
                changedKeys.push_back(r.id);
            } else if (r.kind == RawKind::KeyUp && s.keysHeld.contains(r.id)) {
                s.keysHeld.erase(r.id);
                s.keysUp.insert(r.id);
                changedKeys.push_back(r.id);
            }
            continue;
        }
        if (r.kind == RawKind::CancelAll) {
            for (Finger& f : s.fingers) {
                if (changed(changedFingers, f.id)) continue;
                f.canceled = true;
                changedFingers.push_back(f.id);
            }
            // Fingers that already changed this frame (or wait to) are cancelled next frame.
            for (int id : changedFingers)
                if (find(id) == s.fingers.end() || !find(id)->canceled) s.deferred.push_back({RawKind::Cancel, id});
            continue;
        }
        // Moves wait too, so a move after an up cannot overtake it.
        if (changed(changedFingers, r.id)) {
            s.deferred.push_back(r);
            continue;
        }
        auto it = find(r.id);
        switch (r.kind) {
            case RawKind::Down:
                if (it == s.fingers.end()) {
                    s.fingers.push_back(Finger{r.id, r.position, r.position});
                    changedFingers.push_back(r.id);
                }
                break;
            case RawKind::Move:
                // A move is not recorded as a change: several in one frame collapse into the last
                // position, and an up after them still applies.
                if (it != s.fingers.end()) it->position = r.position;
                break;
            case RawKind::Up:
                if (it != s.fingers.end()) {
                    it->position = r.position;
                    it->ended = true;
                    changedFingers.push_back(r.id);
                }
                break;
            case RawKind::Cancel:
                if (it != s.fingers.end()) {
                    // The event carries no position, so the finger keeps its last one.
                    it->canceled = true;
                    changedFingers.push_back(r.id);
                }
                break;
            default: break;
        }
    }

    s.touches.clear();
    for (const Finger& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // Measured over the whole frame: moves from x = 10 to 14 and then 20 give a delta of 10.
        // An Ended touch also carries its last movement.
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
