// A short seeded bot run, three levels from a fresh data folder, compared line
// by line with the trace kept in tests/golden. A change that moves when
// anything happens shows here; when it is intended, update the file with
// scripts/update-golden-trace.sh and commit it with the change.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ec::app {
namespace {
namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file, const std::string& dataDir = "") {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!dataDir.empty())
            for (std::size_t at; (at = line.find(dataDir)) != std::string::npos;) line.replace(at, dataDir.size(), "<data>");
        out.push_back(line);
    }
    return out;
}

TEST(GoldenTrace, ASeededThreeLevelBotRunIsTheKeptOne) {
    const fs::path data = fs::temp_directory_path() / ("ec-golden-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string cmd = std::string(EC_BINARY) + " --headless --seed 7 --bot win --levels 3 --data-dir '" +
                            data.string() + "' --trace '" + (data / "trace.jsonl").string() + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto run = Lines(data / "trace.jsonl", data.string());
    const auto kept = Lines(fs::path(EC_SOURCE_DIR) / "tests" / "golden" / "bot-three-levels.jsonl");
    fs::remove_all(data);
    ASSERT_FALSE(kept.empty()) << "no golden trace: run scripts/update-golden-trace.sh";
    for (std::size_t i = 0; i < std::min(run.size(), kept.size()); ++i)
        ASSERT_EQ(run[i], kept[i]) << "the run differs from tests/golden/bot-three-levels.jsonl at line " << i + 1
                                   << " (if intended: scripts/update-golden-trace.sh)";
    EXPECT_EQ(run.size(), kept.size()) << "the run has another number of lines than the golden trace";
}

}  // namespace
}  // namespace ec::app
