// The analytics report files: whole lines only (a failed write is taken
// back, an unfinished line of an earlier run is dropped), one error per run
// for a file that cannot be written, and rotation at a fixed size.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "platform/analytics/ReportLog.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace ec::platform {
namespace {
namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every line of the file parses; returns how many there are.
int WholeLines(const fs::path& p) {
    const std::string text = ReadText(p);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << p;
    int n = 0;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1, ++n)
        EXPECT_FALSE(nlohmann::json::parse(text.substr(at, end - at), nullptr, false).is_discarded()) << text.substr(at, end - at);
    return n;
}

nlohmann::ordered_json Report(int i) { return {{"name", "level_finish"}, {"params", {{"level", i}, {"result", "win"}}}}; }

class ReportLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        log::ResetCounts();
        ReportLog::SetFolder(dir.path);
    }
    void TearDown() override { RunState::Reset(); }
    fs::path File() const { return dir.path / "analytics" / "test.jsonl"; }
    testing_support::TempFolder dir;
};

TEST_F(ReportLogTest, RotatesAtItsSizeAndKeepsOneOlderFile) {
    ReportLog log("Test", "test.jsonl");
    const int lineBytes = static_cast<int>(Report(100000).dump().size()) + 1;
    const int count = static_cast<int>(ReportLog::kRotateBytes) / lineBytes * 2 + 10;
    for (int i = 0; i < count; ++i) log.Append(Report(100000 + i));
    const fs::path older = File().string() + ".1";
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(File()), ReportLog::kRotateBytes);
    EXPECT_LE(fs::file_size(older), ReportLog::kRotateBytes);
    // Two rotations: the oldest lines are gone, the newest are whole.
    EXPECT_LT(WholeLines(File()) + WholeLines(older), count);
    const std::string text = ReadText(File());
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1), Report(100000 + count - 1).dump() + "\n");
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(ReportLogTest, AnUnfinishedLineOfAnEarlierRunIsDroppedNotAppendedTo) {
    fs::create_directories(File().parent_path());
    std::ofstream(File()) << Report(1).dump() << "\n" << R"({"name":"level_fin)";
    ReportLog log("Test", "test.jsonl");
    log.Append(Report(2));
    EXPECT_EQ(ReadText(File()), Report(1).dump() + "\n" + Report(2).dump() + "\n");
    EXPECT_EQ(log::Count(log::Level::Warn), 1);
}

// What was dropped no longer counts towards the rotation size.
TEST_F(ReportLogTest, ADroppedUnfinishedLineLeavesTheSizeOfTheWholeLines) {
    fs::create_directories(File().parent_path());
    std::ofstream(File()) << Report(1).dump() << "\n" << std::string(ReportLog::kRotateBytes / 2, 'x');
    ReportLog log("Test", "test.jsonl");
    const int lineBytes = static_cast<int>(Report(100000).dump().size()) + 1;
    const int count = static_cast<int>(ReportLog::kRotateBytes * 3 / 4) / lineBytes;
    for (int i = 0; i < count; ++i) log.Append(Report(100000 + i));
    EXPECT_FALSE(fs::exists(File().string() + ".1")) << "rotated early, counting the dropped bytes";
    EXPECT_EQ(WholeLines(File()), count + 1);
}

TEST_F(ReportLogTest, AFileThatCannotBeWrittenIsReportedOnce) {
    fs::create_directories(File().parent_path());
    fs::create_directories(File());  // a folder in its place
    ReportLog log("Test", "test.jsonl");
    for (int i = 0; i < 5; ++i) log.Append(Report(i));
    EXPECT_EQ(log::Count(log::Level::Error), 1);
}

TEST_F(ReportLogTest, ASymlinkInTheFilesPlaceIsNotFollowed) {
    fs::create_directories(File().parent_path());
    const fs::path victim = File().parent_path().parent_path() / "victim";
    std::ofstream(victim) << "kept";
    fs::create_symlink(victim, File());
    ReportLog log("Test", "test.jsonl");
    log.Append(Report(1));
    EXPECT_EQ(fs::file_size(victim), 4u);
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    fs::remove(victim);
}

TEST_F(ReportLogTest, AWriteCutShortByAFullDiskLeavesWholeLines) {
    // A child process whose files may not grow past a few lines: the write
    // that crosses the limit is cut short, as on a full disk.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ReportLog log("Test", "test.jsonl");
        for (int i = 0; i < 100; ++i) log.Append(Report(i));
        ::_exit(log::Count(log::Level::Error));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "one error line for the run";
    const int lines = WholeLines(File());
    EXPECT_GT(lines, 5);
    EXPECT_LT(fs::file_size(File()), 1000u);
    // The next run goes on after the last whole line.
    ReportLog next("Test", "test.jsonl");
    next.Append(Report(7));
    EXPECT_EQ(WholeLines(File()), lines + 1);
}

}  // namespace
}  // namespace ec::platform
