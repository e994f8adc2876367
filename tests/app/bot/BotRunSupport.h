// Plays whole runs in-process with the bot, headless, each test from a fresh
// data folder of its own, with the trace captured in memory.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "app/GameRun.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace ec::app::test {

class BotRun : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::filesystem::temp_directory_path() /
               ("ec-bot-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(data);
        log::ResetCounts();
    }
    void TearDown() override {
        trace::Capture(false);
        trace::ClearCaptured();
        std::filesystem::remove_all(data);
    }

    // One run of the game with the bot; returns its exit code.
    int Play(const std::string& bot, int levels, std::optional<int> startLevel = std::nullopt,
             const std::string& assets = {}) {
        Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.bot = bot;
        o.levels = levels;
        o.startLevel = startLevel;
        o.assetsDir = assets;
        trace::ClearCaptured();
        trace::Capture(true);
        GameRun run(o, std::nullopt);
        const int code = run.Run();
        trace::Capture(false);
        return code;
    }

    // The bus events of the captured trace, in order.
    static std::vector<nlohmann::json> Events(const std::string& name = {}) {
        std::vector<nlohmann::json> out;
        for (const auto& l : trace::Captured())
            if (l["kind"] == "event" && (name.empty() || l["name"] == name)) out.push_back(l);
        return out;
    }
    static int Count(const std::string& name) { return static_cast<int>(Events(name).size()); }
    // Position of the n-th event of that name among all trace lines, or -1.
    static long IndexOf(const std::string& name, int nth = 0) {
        const auto& lines = trace::Captured();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i]["kind"] == "event" && lines[i]["name"] == name && nth-- == 0) return static_cast<long>(i);
        return -1;
    }
    static int VfxCount(const std::string& type) {
        int n = 0;
        for (const auto& e : Events("SpawnVfxEvent")) n += e["fields"]["VfxType"] == type;
        return n;
    }
    // The name of the last scene loaded.
    static std::string LastSceneLoaded() {
        std::string name;
        for (const auto& l : trace::Captured())
            if (l["kind"] == "scene" && l["op"] == "loaded") name = l["name"];
        return name;
    }

    std::filesystem::path data;
};

}  // namespace ec::app::test
