// A fresh engine run per test, with the trace captured in memory and scenes
// read from a test folder when a test writes its own. The helpers are
// compiled once, in EngineFixture.cpp.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <string>
#include <nlohmann/json_fwd.hpp>
#include "engine/main/Engine.h"

namespace ec::test {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Points the resources at a temporary folder and writes a file there.
    void WriteAsset(const std::string& path, const nlohmann::json& j);
    void WriteAssetText(const std::string& path, const std::string& text);
    void Frames(int n);

    std::unique_ptr<Engine> engine;
    std::filesystem::path assets;
};

}  // namespace ec::test
