// The touch snapshot every source feeds: phases frame by frame (a tap shorter
// than a frame, a move right after a down, cancels), touch order when the
// first finger lifts, keys, and the device finger-id map.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "engine/input/FingerIds.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

class InputTest : public test::EngineFixture {
protected:
    // "id:Phase@x,y" for each touch of the frame, in touch order.
    static std::string Snapshot() {
        std::string out;
        // Indexed by the numeric value of the phase, so the order here must match the order of the
        // enumerators.
        static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        for (const Touch& t : Input::Touches()) {
            // The separator goes only between touches, so a frame without touches gives an empty
            // string.
            if (!out.empty()) out += " ";
            // Coordinates are cut to whole numbers; a fraction would not show in a snapshot.
            out += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
                   std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
        }
        return out;
    }
};

// Entry f of both lists belongs to the same frame, so they need the same length. An empty function
// stands for a frame without new events.
struct PhaseCase {
    const char* name;
    std::vector<std::function<void()>> framesInput;  // raw events before each frame
    std::vector<std::string> expected;               // snapshot after each frame
};

TEST_F(InputTest, PhasesFrameByFrame) {
    // A finger shows one phase per frame, and an event that needs another phase waits. Down and up
    // before frame 1 give Began in frame 1, Ended in frame 2 and no touch in frame 3. Moves do not
    // queue up: (5, 0) and then (9, 1) in one frame give a single Moved at (9, 1).
    const std::vector<PhaseCase> cases = {
        {"tap shorter than a frame is Began then Ended",
         {[] { Input::FingerDown(0, {10, 20}); Input::FingerUp(0, {10, 20}); }, [] {}, [] {}},
         {"0:Began@10,20", "0:Ended@10,20", ""}},
        {"move right after a down is a Moved of the next frame",
         {[] { Input::FingerDown(0, {10, 20}); Input::FingerMove(0, {30, 20}); }, [] {}, [] {}},
         {"0:Began@10,20", "0:Moved@30,20", "0:Stationary@30,20"}},
        {"several moves in a frame give the last position",
         {[] { Input::FingerDown(0, {0, 0}); }, [] { Input::FingerMove(0, {5, 0}); Input::FingerMove(0, {9, 1}); }},
         {"0:Began@0,0", "0:Moved@9,1"}},
        {"up position is reported with Ended, then the finger is gone",
         {[] { Input::FingerDown(3, {1, 1}); }, [] { Input::FingerUp(3, {7, 8}); }, [] {}},
         {"3:Began@1,1", "3:Ended@7,8", ""}},
        {"cancel",
         {[] { Input::FingerDown(0, {1, 1}); }, [] { Input::FingerCancel(0); }, [] {}},
         {"0:Began@1,1", "0:Canceled@1,1", ""}},
        {"unknown fingers and a second down of a held finger are ignored",
         {[] { Input::FingerMove(5, {1, 1}); Input::FingerUp(6, {1, 1}); Input::FingerDown(0, {2, 2}); },
          [] { Input::FingerDown(0, {50, 50}); }},
         {"0:Began@2,2", "0:Stationary@2,2"}},
        {"first finger lifts: the remaining one becomes touch 0",
         {[] { Input::FingerDown(0, {1, 1}); Input::FingerDown(1, {2, 2}); }, [] { Input::FingerUp(0, {1, 1}); }, [] {}},
         {"0:Began@1,1 1:Began@2,2", "0:Ended@1,1 1:Stationary@2,2", "1:Stationary@2,2"}},
        {"cancel all, also of a finger that only just went down",
         {[] { Input::FingerDown(0, {1, 1}); }, [] { Input::FingerDown(1, {2, 2}); Input::CancelAllFingers(); }, [] {}, [] {}},
         {"0:Began@1,1", "0:Canceled@1,1 1:Began@2,2", "1:Canceled@2,2", ""}},
        {"up then down of one id within a frame: Ended, then a new Began",
         {[] { Input::FingerDown(0, {1, 1}); }, [] { Input::FingerUp(0, {1, 1}); Input::FingerDown(0, {9, 9}); }, [] {}},
         {"0:Began@1,1", "0:Ended@1,1", "0:Began@9,9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old engine is destroyed before the next is built; assigning alone would build the
        // new one while the old one still lives.
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{{"Test Scene A"}});
        for (std::size_t f = 0; f < c.framesInput.size(); ++f) {
            // The events go in first, because it is the frame that turns them into phases.
            c.framesInput[f]();
            Frames(1);
            EXPECT_EQ(Snapshot(), c.expected[f]) << "frame " << f + 1;
        }
    }
}

TEST_F(InputTest, DeltaIsTheMoveSinceTheLastFrame) {
    Input::FingerDown(0, {100, 100});
    Frames(1);
    // A finger that has just gone down has no earlier position to measure from, so its delta is
    // zero.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0.0f));
    Input::FingerMove(0, {130, 90});
    Frames(1);
    // 130 - 100 and 90 - 100.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -10));
    // The argument is a place in the touch order, not a finger id. With one touch, place 1 is past
    // the end and throws.
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST_F(InputTest, KeysGoDownAreHeldAndGoUpOnePhasePerFrame) {
    Input::KeyPressed(32);
    Input::KeyReleased(32);  // within one frame: seen down first, up next frame
    Frames(1);
    // The release is held back for a frame, so a short press still counts as down and held once.
    EXPECT_TRUE(Input::GetKeyDown(32));
    EXPECT_TRUE(Input::GetKey(32));
    EXPECT_FALSE(Input::GetKeyUp(32));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(32));
    EXPECT_FALSE(Input::GetKey(32));
    EXPECT_TRUE(Input::GetKeyUp(32));
    Frames(1);
    // The up phase lasts one frame as well, without any call to clear it.
    EXPECT_FALSE(Input::GetKeyUp(32));
}

TEST_F(InputTest, ScreenSizeDefaultsToPortraitAndStaysPositive) {
    EXPECT_EQ(Input::ScreenSize(), glm::ivec2(1080, 1920));
    // Each component is raised to at least 1 by itself.
    Input::SetScreenSize({0, -5});
    EXPECT_EQ(Input::ScreenSize(), glm::ivec2(1, 1));
}

TEST_F(InputTest, AResizeUnderAFingerIsNoMovement) {
    // The middle of the default 1080 by 1920 screen.
    Input::FingerDown(0, {540.0f, 960.0f});
    Input::BeginFrame();
    // The canvas gets half the pixels while the finger rests, and a move
    // reported before the resize was measured on the old size.
    Input::FingerMove(0, {540.0f, 1000.0f});
    // Halving the screen halves the earlier position and the waiting move: (540, 960) becomes
    // (270, 480) and (540, 1000) becomes (270, 500).
    Input::SetScreenSize({540, 960});
    Input::BeginFrame();
    EXPECT_EQ(Snapshot(), "0:Moved@270,500");
    // 500 - 480, both in the new pixels. Without scaling the earlier position, the resize itself
    // would count as a jump.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0.0f, 20.0f));
    Input::SetScreenSize({1080, 1920});
    Input::BeginFrame();
    // The position doubles with the screen, yet the phase is Stationary because the finger
    // reported no move.
    EXPECT_EQ(Snapshot(), "0:Stationary@540,1000");
}

TEST(FingerIds, GivesTheLowestFreeIdAndReusesIt) {
    FingerIds ids;
    EXPECT_EQ(ids.Acquire(900001), 0);
    EXPECT_EQ(ids.Acquire(900002), 1);
    EXPECT_EQ(ids.Acquire(900001), 0);  // same device finger, same id
    // Release returns the id it frees, so the caller can still report the lift under that id.
    EXPECT_EQ(ids.Release(900001), 0);
    EXPECT_EQ(ids.Find(900001), std::nullopt);
    // 900002 still holds 1, so the new finger gets the gap at 0 and not the next number, 2.
    EXPECT_EQ(ids.Acquire(900003), 0);
    // A device finger that was never acquired has no id to give back.
    EXPECT_EQ(ids.Release(42), std::nullopt);
}

}  // namespace
}  // namespace ec
