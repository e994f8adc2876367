// The program's command line, parsed into one plain struct.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ec::app {

struct Options {
    bool headless = false;
    std::string dataDir;
    std::optional<std::uint32_t> seed;
    std::string tracePath;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string scriptPath;
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool screenGiven = false;
    std::string bot;  // "", "win", "fail" or "screen"
    std::optional<int> levels;
    std::optional<std::uint32_t> monkey;  // seed of the monkey's random touches
    std::optional<int> startLevel;
    std::string screenshotPath;
    std::string audioOutPath;  // headless: the run's sound mix as a WAV file
    std::optional<double> screenshotAt;
    std::vector<std::string> debugOptions;
    std::string assetsDir;
    bool profile = false;
    bool checkLevels = false;
    std::string analyticsEndpoint;  // overrides the settings asset and the environment
    bool announceLevels = false;  // the demo prints each level's result (no option)
};

// Parses argv. On a bad command line returns nullopt after printing one clear
// line to stderr and setting `exitCode` (2; 0 for --help).
std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode);

}  // namespace ec::app
