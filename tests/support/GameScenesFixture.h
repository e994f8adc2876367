// A run with the game's own scenes ("Room Scene", "Ear Scene") and its launch
// registry, started the way the game starts one: the engine, the save store
// when a data folder is given (else values in memory), then every launch
// initializer. Tests then load the scene they need.
#pragma once
#include <filesystem>
#include <memory>
#include "app/LaunchRegistry.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/SaveManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::test {

class GameScenesFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        StartRun();
    }
    // A new run in place of the current one; `dataDir` keeps its saved values between runs.
    void StartRun(const std::filesystem::path& dataDir = {}) {
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{{"Room Scene", "Ear Scene"}});
        if (!dataDir.empty()) fw::SaveManager::Open(dataDir);
        fw::FenworkCore::Initialize(app::LaunchRegistry());
    }
};

}  // namespace ec::test
