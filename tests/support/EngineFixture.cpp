/*
 * Gives each test its own engine and an emptied trace capture, and steps that engine by hand.
 * Asset files are optional: the first write creates the folder, and TearDown deletes it.
 */
#include "tests/support/EngineFixture.h"

#include <unistd.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"

namespace ec::test {

void EngineFixture::SetUp() {
    log::ResetCounts();
    trace::ClearCaptured();
    trace::Capture(true);
    // Created after capture is on, so events from the engine's construction are recorded too.
    engine = std::make_unique<Engine>(EngineConfig{{"Test Scene A", "Test Scene B"}});
}

void EngineFixture::TearDown() {
    engine.reset();
    trace::Capture(false);
    trace::ClearCaptured();
    if (!assets.empty()) std::filesystem::remove_all(assets);
}

void EngineFixture::WriteAsset(const std::string& path, const nlohmann::json& j) { WriteAssetText(path, j.dump(2)); }

void EngineFixture::WriteAssetText(const std::string& path, const std::string& text) {
    if (assets.empty()) {
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        assets = std::filesystem::temp_directory_path() /
                 ("ec-assets-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(assets);
        Resources::SetRoot(assets);
    }
    const auto file = assets / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
    // Drops cached resources so that a path written twice is read again.
    Resources::ClearCache();
}

void EngineFixture::Frames(int n) {
    // A fixed step makes time independent of the machine: 60 frames are one second.
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
}

}  // namespace ec::test
