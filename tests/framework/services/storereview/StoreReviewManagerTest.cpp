// Store review: the link from the settings asset opens on every request (no
// interval); no settings or an unsafe link opens nothing.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "framework/services/storereview/StoreReviewManager.h"
#include "platform/system/OpenUrl.h"
#include "tests/platform/save/SaveTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

// Checks which links reach the system's URL opener without opening a browser. SetUp() replaces the
// opener with a small shell script that appends its argument as one line to a file in a temporary
// folder. The opener runs outside the test's own flow, so LinesOpened() waits for the lines to
// appear. The refusal test swaps in a program that does not exist, so that any attempt to start it
// leaves a log message.
class StoreReviewTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const auto script = dir.path / "fake-open";
        // The stream is a temporary and closes at the end of this statement, so the script is
        // complete on disk before it is made executable and run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (dir.path / "opened.txt").string() << "'\n";
        // A newly written file has no execute permission, and the opener could not be started
        // without it.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        platform::SetUrlOpenerProgram(script.string());
    }
    // Reads the file again from the start every 10 ms, up to 500 times, so about 5 seconds at
    // most. It stops as soon as enough lines are there and returns the real count, which may be
    // smaller after the wait runs out. A file that does not exist yet counts as 0 lines.
    int LinesOpened(int expected) {
        int n = 0;
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(dir.path / "opened.txt");
            std::string line;
            n = 0;
            while (std::getline(in, line)) ++n;
            if (n >= expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return n;
    }
    testing_support::TempFolder dir;
};

TEST_F(StoreReviewTest, EveryRequestOpensTheShippedLink) {
    StoreReviewManager::Initialize();
    ASSERT_NE(StoreReviewManager::Settings(), nullptr);
    EXPECT_EQ(StoreReviewManager::Settings()->AppStoreLink().rfind("https://", 0), 0u);
    EXPECT_TRUE(StoreReviewManager::RequestStoreReviewFromLink());
    EXPECT_TRUE(StoreReviewManager::RequestStoreReviewFromLink());
    EXPECT_EQ(LinesOpened(2), 2);
    StoreReviewManager::RequestStoreReviewFromPopup();
}

TEST_F(StoreReviewTest, NoSettingsOrAnUnsafeLinkOpensNothing) {
    // A program that cannot be started: trying would be a second error, at once.
    platform::SetUrlOpenerProgram((dir.path / "no-such-opener").string());
    WriteAsset("Elsewhere/Settings", nlohmann::json::object());
    StoreReviewManager::Initialize();
    // Cleared after Initialize(), so the one error counted belongs to the request itself.
    log::ResetCounts();
    EXPECT_FALSE(StoreReviewManager::RequestStoreReviewFromLink());
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    // The settings are valid this time and only the kind of link is wrong: a file: address is
    // refused with one error and a false result.
    WriteAsset("Store Review System/Settings", {{"minIntervalInHoursBetweenRequests", 0}, {"appStoreLink", "file:///etc/passwd"}});
    StoreReviewManager::Initialize();
    log::ResetCounts();
    EXPECT_FALSE(StoreReviewManager::RequestStoreReviewFromLink());
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    // Looks through the captured log of both requests, because an error count alone would not tell
    // a refusal from a failed start.
    for (const auto& l : trace::Captured())
        EXPECT_EQ(l.value("message", "").find("cannot start"), std::string::npos) << "started: " << l;
}

}  // namespace
}  // namespace ec::fw
