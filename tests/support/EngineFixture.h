// A fresh engine run per test, with the trace captured in memory and scenes
// read from a test folder when a test writes its own.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <nlohmann/json.hpp>
#include "engine/main/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"

namespace ec::test {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        log::ResetCounts();
        trace::ClearCaptured();
        trace::Capture(true);
        engine = std::make_unique<Engine>(EngineConfig{{"Test Scene A", "Test Scene B"}});
    }
    void TearDown() override {
        engine.reset();
        trace::Capture(false);
        trace::ClearCaptured();
        if (!assets.empty()) std::filesystem::remove_all(assets);
    }
    // Points the resources at a temporary folder and writes a file there.
    void WriteAsset(const std::string& path, const nlohmann::json& j) { WriteAssetText(path, j.dump(2)); }
    void WriteAssetText(const std::string& path, const std::string& text) {
        if (assets.empty()) {
            assets = std::filesystem::temp_directory_path() /
                     ("ec-assets-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::create_directories(assets);
            Resources::SetRoot(assets);
        }
        const auto file = assets / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        Resources::ClearCache();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }

    std::unique_ptr<Engine> engine;
    std::filesystem::path assets;
};

}  // namespace ec::test
