// The analytics upload against a real ClickHouse on loopback: whole bot runs
// of the game binary, with the server up, down, failing through a fault
// proxy, and the game killed in the middle of its uploads. What the local
// report files hold must reach the server exactly once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <random>
#include <set>
#include <sqlite3.h>
#include "tests/platform/save/SaveTestSupport.h"
#include "tests/support/AnalyticsRuns.h"
#include "tests/support/FaultProxy.h"

namespace ec::test {
namespace {

#define NEED_SINK(sink)                                          \
    if (!(sink).Available()) GTEST_SKIP() << (sink).Why();

std::filesystem::path QueueFile(const std::filesystem::path& data) { return data / "analytics" / "upload-queue.db"; }

// Rows in the queue file (-1: it cannot be opened) and, when asked, their
// event ids and the file's integrity check.
long long QueuedRows(const std::filesystem::path& data, std::set<std::string>* ids = nullptr, std::string* integrity = nullptr) {
    sqlite3* db = nullptr;
    long long n = -1;
    if (sqlite3_open_v2(QueueFile(data).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (integrity && sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            *integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        n = 0;  // a file killed while it was made has no table yet
        if (sqlite3_prepare_v2(db, "SELECT body FROM events", -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                ++n;
                if (ids) ids->insert(nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)))["event_id"]);
            }
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return n;
}

long long RawRows(const AnalyticsSink& sink) { return sink.Count("SELECT count() FROM analytics.events WHERE service != 'Uploader'"); }

TEST(AnalyticsUpload, ATenLevelBotRunReachesTheServerExactlyOnce) {
    AnalyticsSink sink;
    NEED_SINK(sink);
    testing_support::TempFolder dir;
    ASSERT_EQ(RunGame(BotArgs(dir.path, sink.Endpoint(), 10)), 0);
    const auto reported = ReportedLines(dir.path);
    ASSERT_GT(reported.size(), 40u);  // 10 levels: starts, finishes, Facebook's results, activations
    EXPECT_EQ(ServerLines(sink), reported);
    EXPECT_EQ(RawRows(sink), static_cast<long long>(reported.size())) << "a clean run sends each row once";
    EXPECT_EQ(QueuedRows(dir.path), 0);
    // The columns beside the report.
    EXPECT_EQ(sink.Query("SELECT uniqExact(install_id), uniqExact(event_id) = count(), min(session), any(platform), "
                         "any(version) != '', max(seq) = count() FROM analytics.events FORMAT CSV"),
              "1,1,1,\"linux\",1,1\n");
}

TEST(AnalyticsUpload, WhatARunQueuedWhileTheServerWasDownGoesWithTheNextRunOnce) {
    AnalyticsSink sink;
    NEED_SINK(sink);
    testing_support::TempFolder dir;
    const std::string down = "http://127.0.0.1:" + std::to_string(FreePort()) + "/";
    ASSERT_EQ(RunGame(BotArgs(dir.path, down, 2)), 0);
    const auto offline = ReportedLines(dir.path);
    EXPECT_EQ(QueuedRows(dir.path), static_cast<long long>(offline.size())) << "every report waits in the queue";
    EXPECT_TRUE(ServerLines(sink).empty());

    ASSERT_EQ(RunGame(BotArgs(dir.path, sink.Endpoint(), 1)), 0);
    EXPECT_EQ(ServerLines(sink), ReportedLines(dir.path));
    EXPECT_EQ(RawRows(sink), static_cast<long long>(ReportedLines(dir.path).size()));
    EXPECT_EQ(QueuedRows(dir.path), 0);
    EXPECT_EQ(sink.Count("SELECT uniqExact(session) FROM analytics.events"), 2);
}

TEST(AnalyticsUpload, ServerFaultsLoseAndDoubleNothing) {
    AnalyticsSink sink;
    NEED_SINK(sink);
    using Mode = FaultProxy::Mode;
    for (Mode mode : {Mode::Fail500, Mode::Stall, Mode::ResetMidBatch, Mode::ResetAfterServer, Mode::Slow}) {
        SCOPED_TRACE(static_cast<int>(mode));
        sink.Query("TRUNCATE TABLE analytics.events");
        testing_support::TempFolder dir;
        FaultProxy proxy(sink.Port());
        proxy.Set(mode);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(RunGame(BotArgs(dir.path, proxy.Endpoint(), 2)), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15)) << "the end of a run waits a short bound only";
        EXPECT_GE(proxy.Requests(), 1);
        proxy.Set(Mode::Pass);
        ASSERT_EQ(RunGame(BotArgs(dir.path, proxy.Endpoint(), 1)), 0);
        EXPECT_EQ(ServerLines(sink), ReportedLines(dir.path));
        EXPECT_EQ(QueuedRows(dir.path), 0);
    }
}

TEST(AnalyticsUpload, KilledMidUploadTheQueueStaysSoundAndEverythingQueuedArrivesOnce) {
    AnalyticsSink sink;
    NEED_SINK(sink);
    testing_support::TempFolder dir;
    FaultProxy proxy(sink.Port());
    std::mt19937 random(20270101);
    std::set<std::string> queued;
    for (int kill = 0; kill < 50; ++kill) {
        // Slow answers half the time, so that kills land while a batch is on its way.
        proxy.Set(kill % 2 ? FaultProxy::Mode::Slow : FaultProxy::Mode::Pass);
        const pid_t game = SpawnGame(BotArgs(dir.path, proxy.Endpoint(), 3));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(30, 600)(random)));
        ::kill(game, SIGKILL);
        WaitGame(game);
        if (!std::filesystem::exists(QueueFile(dir.path))) continue;  // killed before it was made
        std::string integrity;
        ASSERT_GE(QueuedRows(dir.path, &queued, &integrity), 0) << "kill " << kill;
        ASSERT_EQ(integrity, "ok") << "kill " << kill;
    }
    proxy.Set(FaultProxy::Mode::Pass);
    ASSERT_EQ(RunGame(BotArgs(dir.path, sink.Endpoint(), 1)), 0);
    EXPECT_EQ(QueuedRows(dir.path), 0);
    std::set<std::string> delivered;
    const std::string ids = sink.Query("SELECT event_id FROM analytics.events FINAL FORMAT TSV");
    for (std::size_t at = 0, end; (end = ids.find('\n', at)) != std::string::npos; at = end + 1) delivered.insert(ids.substr(at, end - at));
    EXPECT_EQ(sink.Count("SELECT count() FROM analytics.events FINAL"), static_cast<long long>(delivered.size()));
    for (const auto& id : queued) EXPECT_TRUE(delivered.count(id)) << "queued event " << id << " never arrived";
    // Nothing arrives that the game did not report.
    const auto reported = ReportedLines(dir.path);
    for (const auto& line : ServerLines(sink)) EXPECT_TRUE(std::binary_search(reported.begin(), reported.end(), line)) << line;
}

TEST(AnalyticsUpload, ThePlayersChoiceIsSavedAndHonouredFromTheNextRunsStart) {
    testing_support::TempFolder dir;
    const std::string down = "http://127.0.0.1:" + std::to_string(FreePort()) + "/";
    ASSERT_EQ(RunGame(BotArgs(dir.path, down, 1)), 0);
    ASSERT_GT(QueuedRows(dir.path), 0);
    // Turned off in a run (the console's "Send Analytics"): the queue is emptied at once.
    ASSERT_EQ(RunGame({"--headless", "--frames", "30", "--data-dir", dir.path.string(), "--analytics", down, "--debug-option",
                       "Send Analytics=false"}),
              0);
    EXPECT_EQ(QueuedRows(dir.path), 0);
    // It stays off in the next run: nothing is queued.
    ASSERT_EQ(RunGame(BotArgs(dir.path, down, 1)), 0);
    EXPECT_EQ(QueuedRows(dir.path), 0);
}

}  // namespace
}  // namespace ec::test
