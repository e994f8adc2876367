// The queue file on its own: bounded with the oldest dropped and counted once,
// the install id kept and sessions counted, a damaged file moved aside.
#include <gtest/gtest.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include "platform/upload/UploadPump.h"
#include "platform/upload/UploadQueue.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace ec::platform {
namespace {

std::vector<std::string> Rows(int from, int to) {
    std::vector<std::string> rows;
    for (int i = from; i < to; ++i) rows.push_back(nlohmann::json{{"n", i}}.dump());
    return rows;
}

TEST(UploadQueue, AFullQueueDropsTheOldestAndReportsTheirNumberOnce) {
    testing_support::TempFolder dir;
    auto q = UploadQueue::Open(dir.path / "q.db", 10).queue;
    ASSERT_TRUE(q);
    ASSERT_TRUE(q->Append(Rows(0, 8)));
    ASSERT_TRUE(q->Append(Rows(8, 15)));
    EXPECT_EQ(q->Count(), 10u);
    EXPECT_EQ(q->Dropped(), 5u);
    const auto rows = q->Peek(100, 1 << 20);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front().body, R"({"n":5})") << "the oldest went";
    EXPECT_EQ(rows.back().body, R"({"n":14})");
    int reports = 0;
    ASSERT_TRUE(q->ReportDrops([&](std::uint64_t n) {
        ++reports;
        return nlohmann::json{{"dropped", n}}.dump();
    }));
    ASSERT_TRUE(q->ReportDrops([&](std::uint64_t) {
        ++reports;
        return std::string("{}");
    }));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(q->Peek(100, 1 << 20).back().body, R"({"dropped":5})");
}

TEST(UploadQueue, ABatchIsBoundByCountAndBytesAndLeavesOnlyWhenRemoved) {
    testing_support::TempFolder dir;
    auto q = UploadQueue::Open(dir.path / "q.db", 1000).queue;
    ASSERT_TRUE(q->Append(Rows(0, 50)));
    EXPECT_EQ(q->Peek(20, 1 << 20).size(), 20u);
    const auto bytes = q->Peek(100, 30);  // each row is 8 or 9 bytes with its newline
    EXPECT_EQ(bytes.size(), 3u);
    EXPECT_EQ(q->Peek(100, 1).size(), 1u) << "a row larger than the bound still goes alone";
    ASSERT_TRUE(q->Remove(bytes.front().id, bytes.back().id));
    EXPECT_EQ(q->Count(), 47u);
    EXPECT_EQ(q->Peek(1, 100).front().body, R"({"n":3})");
    ASSERT_TRUE(q->Clear());
    EXPECT_EQ(q->Count(), 0u);
}

TEST(UploadQueue, TheInstallIdIsKeptAndEachOpenIsANewSession) {
    testing_support::TempFolder dir;
    std::string id;
    for (std::uint32_t session = 1; session <= 3; ++session) {
        auto q = UploadQueue::Open(dir.path / "q.db", 10).queue;
        ASSERT_TRUE(q);
        EXPECT_EQ(q->Session(), session);
        EXPECT_EQ(q->InstallId().size(), 32u);
        if (id.empty()) id = q->InstallId();
        EXPECT_EQ(q->InstallId(), id);
    }
}

TEST(UploadQueue, ADamagedFileOrAForeignDatabaseIsMovedAsideAndAFreshQueueMade) {
    testing_support::TempFolder dir;
    const auto file = dir.path / "q.db";
    std::ofstream(file) << std::string(8192, 'x');
    auto opened = UploadQueue::Open(file, 10);
    ASSERT_TRUE(opened.queue);
    EXPECT_NE(opened.error.find("moved it to"), std::string::npos) << opened.error;
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
    EXPECT_TRUE(opened.queue->Append(Rows(0, 1)));
}

TEST(UploadPump, BackOffDoublesUpToTheCapWithHalfOfItJittered) {
    UploadSettings s;
    s.retrySeconds = 1;
    s.retryCapSeconds = 60;
    struct Case {
        int failures;
        double low, high;
    };
    for (const Case c : {Case{1, 0.5, 1}, Case{2, 1, 2}, Case{3, 2, 4}, Case{6, 16, 32}, Case{7, 30, 60}, Case{40, 30, 60}}) {
        SCOPED_TRACE(c.failures);
        EXPECT_DOUBLE_EQ(UploadPump::BackOffSeconds(s, c.failures, 0.0), c.low);
        EXPECT_DOUBLE_EQ(UploadPump::BackOffSeconds(s, c.failures, 1.0), c.high);
    }
}

TEST(UploadPump, ABatchIsDueByCountBytesAgeOrASendNowAndNotDuringABackOff) {
    testing_support::TempFolder dir;
    UploadSettings s;
    s.batchEvents = 5;
    s.batchKiB = 1;
    s.batchSeconds = 10;
    UploadPump pump(s, UploadQueue::Open(dir.path / "q.db", 1000).queue);
    std::vector<std::string> notes;
    const auto now = UploadPump::Clock::now();
    pump.Accept(Rows(0, 3), notes);
    EXPECT_FALSE(pump.Due(now, false, notes)) << "3 small rows, just queued";
    EXPECT_TRUE(pump.Due(now + std::chrono::seconds(11), false, notes)) << "old enough";
    EXPECT_TRUE(pump.Due(now, true, notes)) << "the end of a run";
    pump.Accept(Rows(3, 5), notes);
    auto batch = pump.Due(now, false, notes);
    ASSERT_TRUE(batch) << "the count";
    EXPECT_EQ(batch->rows, 5u);
    pump.Answered(*batch, false, "HTTP 500", now, notes);
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_FALSE(pump.Due(now + std::chrono::milliseconds(400), true, notes)) << "inside the back-off, even at the end";
    batch = pump.Due(now + std::chrono::seconds(2), false, notes);
    ASSERT_TRUE(batch);
    pump.Answered(*batch, true, "", now + std::chrono::seconds(2), notes);
    EXPECT_EQ(pump.Queued(), 0u);
    EXPECT_EQ(pump.Delivered(), 5u);
    pump.Accept({std::string(1100, 'x')}, notes);
    EXPECT_TRUE(pump.Due(now + std::chrono::seconds(2), false, notes)) << "the bytes";
}

}  // namespace
}  // namespace ec::platform
