// Screenshots: one picture per preset at its resolution, named after a
// cleaned key, never overwriting; without a renderer nothing is written.
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "framework/services/creative/CreativeManager.h"
#include "tests/platform/save/SaveTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

class CreativeTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Sends the pictures into a temporary folder owned by the fixture, so runs do not see each
        // other's numbering.
        CreativeManager::SetScreenshotFolder(dir.path / "Screenshots");
    }
    void AttachRenderer() {
        // Takes the place of a renderer: it records the requested size and path and reports
        // success. The lambda uses the fixture's own list, so it must not be called after the
        // fixture is gone.
        CreativeManager::SetCaptureHook([this](int w, int h, const std::filesystem::path& file) {
            calls.emplace_back(w, h, file);
            // Leaves a real file behind, so a second capture meets names that are already taken.
            std::ofstream(file) << "png";
            return true;
        });
    }
    testing_support::TempFolder dir;
    std::vector<std::tuple<int, int, std::filesystem::path>> calls;
};

TEST_F(CreativeTest, TheShippedPresetsGiveOnePictureEach) {
    ASSERT_EQ(CreativeManager::Presets().size(), 3u);
    AttachRenderer();
    const auto files = CreativeManager::CaptureScreenshots();
    ASSERT_EQ(files.size(), 3u);
    // A set, because only the sizes matter here and not the order in which the presets are
    // captured.
    std::set<std::pair<int, int>> sizes;
    for (const auto& [w, h, f] : calls) sizes.insert({w, h});
    EXPECT_EQ(sizes, (std::set<std::pair<int, int>>{{1242, 2688}, {1242, 2208}, {2048, 2732}}));
    EXPECT_EQ(files[0].parent_path(), dir.path / "Screenshots");
    // The name is made of the cleaned key, the size and a three-digit number that starts at 001.
    EXPECT_EQ(files[0].filename(), "iPad_2048x2732_001.png");
    // A second capture takes the next number for every preset.
    const auto again = CreativeManager::CaptureScreenshots();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0].filename(), "iPad_2048x2732_002.png");
}

TEST_F(CreativeTest, KeysCannotLeaveTheFolderAndBadSizesAreSkipped) {
    // Each dot and slash in the key becomes an underscore, so "../../" turns into six of them and
    // no path separator is left.
    WriteAsset("Creative System/Screenshots Settings/Evil", {{"resolution", {100, 200}}, {"screenshotKey", "../../etc/x"}});
    WriteAsset("Creative System/Screenshots Settings/Huge", {{"resolution", {0, 99999}}, {"screenshotKey", "huge"}});
    AttachRenderer();
    // Reset just before the capture, so the one error counted below belongs to the preset with the
    // bad size.
    log::ResetCounts();
    const auto files = CreativeManager::CaptureScreenshots();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "______etc_x_100x200_001.png");
    EXPECT_EQ(log::Count(log::Level::Error), 1);
}

TEST_F(CreativeTest, WithoutARendererNothingIsWritten) {
    log::ResetCounts();
    EXPECT_TRUE(CreativeManager::CaptureScreenshots().empty());
    EXPECT_EQ(log::Count(log::Level::Warn), 1);
    // Not even the folder is created when there is nothing to write to it.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "Screenshots"));
}

}  // namespace
}  // namespace ec::fw
