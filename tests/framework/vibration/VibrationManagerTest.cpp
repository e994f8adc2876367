// VibrationManager: on by default, the switch gates every pattern, is saved
// under "TMP_V" across a restart, and every write notifies and saves; the
// haptic trace line carries the pattern's name.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/main/Engine.h"
#include "engine/core/Trace.h"
#include "framework/core/SaveManager.h"
#include "framework/vibration/VibrationManager.h"
#include "platform/haptics/Haptics.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace ec::fw {
namespace {

// Runs the engine, save data and vibration switch together, with trace capture on so that tests
// can read what was played and saved. Stop followed by Start acts as a restart: the engine is new,
// but the folder and the change counter carry over.
class VibrationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace::Capture(true);
        Start();
    }
    void TearDown() override {
        Stop();
        trace::Capture(false);
        trace::ClearCaptured();
    }
    // One run of the game on the test's data folder.
    void Start() {
        // Each run starts with an empty trace, so line counts never include the run before.
        trace::ClearCaptured();
        engine = std::make_unique<Engine>(EngineConfig{{"Test Scene A"}});
        SaveManager::Open(dir.path);
        // The save data must be open first, since the restart test expects the stored switch to be
        // back after this call.
        VibrationManager::Initialize();
        VibrationManager::OnVibrationStateChange().Add(Callable<void()>::Lambda(this, [this] { ++changes; }));
    }
    void Stop() {
        SaveManager::Close();
        engine.reset();
    }
    // Values come back as dumped JSON, so strings keep their quotes and expectations must include
    // them.
    static std::vector<std::string> Lines(const char* kind, const char* field) {
        std::vector<std::string> out;
        for (const auto& l : trace::Captured())
            if (l["kind"] == kind) out.push_back(l[field].dump());
        return out;
    }

    // Declared before the engine, so it is destroyed after it.
    testing_support::TempFolder dir;
    std::unique_ptr<Engine> engine;
    int changes = 0;
};

TEST_F(VibrationManagerTest, OnByDefaultAndPlaysPatternsByName) {
    EXPECT_TRUE(VibrationManager::CanVibrate());
    VibrationManager::Vibrate(HapticPattern::LightImpact);
    VibrationManager::Vibrate(HapticPattern::RigidImpact);
    EXPECT_EQ(Lines("haptic", "pattern"), (std::vector<std::string>{"\"LightImpact\"", "\"RigidImpact\""}));
}

TEST_F(VibrationManagerTest, SwitchedOffSuppressesPatternsNotifiesOnceAndSurvivesARestart) {
    VibrationManager::SetCanVibrate(false);
    EXPECT_EQ(changes, 1);
    VibrationManager::Vibrate(HapticPattern::MediumImpact);
    EXPECT_TRUE(Lines("haptic", "pattern").empty());

    Stop();
    // The trace is cleared here but the folder is kept, so the switch can be off only through the
    // saved value.
    Start();
    EXPECT_FALSE(VibrationManager::CanVibrate());
    VibrationManager::Vibrate(HapticPattern::MediumImpact);
    EXPECT_TRUE(Lines("haptic", "pattern").empty());
}

TEST_F(VibrationManagerTest, WritingTheSameValueTwiceNotifiesAndSavesTwice) {
    VibrationManager::SetCanVibrate(true);
    VibrationManager::SetCanVibrate(true);
    EXPECT_EQ(changes, 2);
    // Exactly two lines also means that starting up wrote no save of its own.
    EXPECT_EQ(Lines("save", "key"), (std::vector<std::string>{"\"TMP_V\"", "\"TMP_V\""}));
}

TEST_F(VibrationManagerTest, TheNotificationSeesTheNewValue) {
    // Starts as true, so it turns false only if the handler runs and already reads the new value.
    bool seen = true;
    VibrationManager::OnVibrationStateChange().Add(
        Callable<void()>::Lambda(&seen, [&seen] { seen = VibrationManager::CanVibrate(); }));
    VibrationManager::SetCanVibrate(false);
    EXPECT_FALSE(seen);
}

// Calls the platform layer directly, without engine or manager, so it has to switch capture on and
// off itself.
TEST(Haptics, PlainVibrationAndSupportOnTheDesktop) {
    trace::Capture(true);
    trace::ClearCaptured();
    platform::Haptics::Vibrate();
    ASSERT_EQ(trace::Captured().size(), 1u);
    EXPECT_EQ(trace::Captured()[0]["kind"], "haptic");
    EXPECT_EQ(trace::Captured()[0]["pattern"], "Vibrate");
    // The trace line is written even though the desktop reports no haptic support.
    EXPECT_FALSE(platform::Haptics::Supported());
    trace::Capture(false);
    trace::ClearCaptured();
}

}  // namespace
}  // namespace ec::fw
