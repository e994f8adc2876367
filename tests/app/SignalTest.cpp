// The program stopped by SIGINT, SIGTERM or SIGHUP in a headless run: it ends
// its loop and closes the save store, so the file holds the run's last saves
// and was closed cleanly (no WAL left behind).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include "tests/platform/save/SaveTestSupport.h"

extern char** environ;

namespace ec::app {
namespace {

// The last value of `key` the trace says was saved, or -1.
int LastSavedInTrace(const std::filesystem::path& trace, const std::string& key) {
    // Before the child has created its trace this stream fails to open, the loop body never runs
    // and the result is -1, so the caller can poll from the moment of the spawn.
    std::ifstream in(trace);
    int value = -1;
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a line that the child has only half written parses to a
        // discarded value, which is no object and is skipped.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("kind", "") == "save" && j.value("key", "") == key) value = j["value"].get<int>();
    }
    return value;
}

int SavedInFile(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    int value = -1;
    // Opening read-only creates no database, so a missing file leaves the result at -1, as does a
    // key without a row.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM save_values WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

TEST(Signals, AHeadlessRunClosesTheStoreOnTerminationSignals) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        testing_support::TempFolder dir;
        const auto trace = dir.path / "trace.jsonl";
        const std::string data = (dir.path / "data").string();
        std::vector<std::string> args{EC_BINARY, "--headless", "--bot", "win", "--data-dir", data, "--trace", trace.string()};
        // These pointers lead into the strings of `args`, which must not change or go away before
        // the spawn. The null pointer at the end marks where the list stops.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, EC_BINARY, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);

        // Some levels in, while it keeps saving.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // On a timeout the signal is still sent, and the check for at least 3 below reports the
        // failure.
        while (LastSavedInTrace(trace, "ULI") < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::kill(pid, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "died of signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        // A handled signal ends in an ordinary exit with a code of its own: 130 for SIGINT (2),
        // 143 for SIGTERM (15), 129 for SIGHUP (1).
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);

        const auto file = std::filesystem::path(data) / "save.db";
        // Checked before SavedInFile opens the database, because a new connection can itself
        // create a WAL file.
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal")) << "the store was not closed";
        // Read again after the exit, since the child may have saved further levels between the
        // last poll and its end.
        const int last = LastSavedInTrace(trace, "ULI");
        EXPECT_GE(last, 3);
        EXPECT_EQ(SavedInFile(file, "ULI"), last);
    }
}

}  // namespace
}  // namespace ec::app
