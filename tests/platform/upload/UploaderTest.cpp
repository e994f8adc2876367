// The uploader inside a run, against a real ClickHouse on loopback (through
// the tests' fault proxy): what the main thread pays while the server
// stalls, the player turning uploading off, and a full queue's drop report.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "platform/upload/UploadSettings.h"
#include "platform/upload/Uploader.h"
#include "tests/platform/save/SaveTestSupport.h"
#include "tests/support/AnalyticsSink.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FaultProxy.h"

namespace ec::platform {
namespace {
using Clock = std::chrono::steady_clock;

long long QueueCount(const std::filesystem::path& data) {
    sqlite3* db = nullptr;
    long long n = -1;
    if (sqlite3_open_v2((data / "analytics" / "upload-queue.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM events", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return n;
}

bool WaitFor(const std::function<bool()>& done, double seconds = 5) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

nlohmann::ordered_json Line(int level) { return {{"name", "level_start"}, {"params", {{"level", level}}}}; }

class UploaderTest : public test::EngineFixture {
protected:
    void Settings(nlohmann::json fields) {
        fields["exitFlushSeconds"] = 0.5;
        fields["retrySeconds"] = 0.05;
        fields["retryCapSeconds"] = 0.2;
        WriteAsset("Analytics/Upload Settings", fields);
    }
    void TearDown() override {
        Uploader::Stop();
        test::EngineFixture::TearDown();
    }
    testing_support::TempFolder dir;
};

TEST_F(UploaderTest, AStalledServerCostsTheMainThreadNothingAndTheEndOfARunWaitsItsBoundOnly) {
    test::AnalyticsSink sink;
    if (!sink.Available()) GTEST_SKIP() << sink.Why();
    test::FaultProxy proxy(sink.Port());
    proxy.Set(test::FaultProxy::Mode::Stall);
    Settings({{"batchEvents", 5}});
    Uploader::Start(dir.path, proxy.Endpoint(), true);
    ASSERT_TRUE(Uploader::Active());
    std::vector<Clock::duration> calls;
    for (int i = 0; i < 300; ++i) {
        const auto begin = Clock::now();
        Uploader::Report("AppMetrica", Line(i));
        Uploader::SendNow();
        calls.push_back(Clock::now() - begin);
    }
    // A call that waited on the stalled server would last until it answers
    // (never, here) or the request's 20 s timeout: every call stays far below
    // that, even on a loaded machine under the sanitizers. What a call costs
    // (microseconds, against the 4 ms a frame may give it) is the bench's.
    EXPECT_LT(*std::max_element(calls.begin(), calls.end()), std::chrono::milliseconds(500)) << "a frame never waits on the network";
    EXPECT_TRUE(WaitFor([&] { return proxy.Requests() >= 1; }));
    const auto stop = Clock::now();
    Uploader::Stop();
    // exitFlushSeconds, and libcurl's look at the abort about once a second.
    EXPECT_LT(Clock::now() - stop, std::chrono::milliseconds(3000)) << "bounded";
    EXPECT_EQ(QueueCount(dir.path), 300) << "nothing sent, nothing lost";

    proxy.Set(test::FaultProxy::Mode::Pass);
    Uploader::Start(dir.path, proxy.Endpoint(), true);
    EXPECT_TRUE(WaitFor([&] { return Uploader::Stats().queued == 0; }));
    Uploader::Stop();
    EXPECT_EQ(sink.Count("SELECT count() FROM analytics.events FINAL"), 300);
    EXPECT_EQ(sink.Count("SELECT uniqExact(session) FROM analytics.events"), 1);
}

TEST_F(UploaderTest, TurningUploadingOffEmptiesTheQueueAtOnceAndQueuesNothingMore) {
    Settings({});
    Uploader::Start(dir.path, "http://127.0.0.1:" + std::to_string(test::FreePort()) + "/", true);
    for (int i = 0; i < 20; ++i) Uploader::Report("Facebook", Line(i));
    ASSERT_TRUE(WaitFor([&] { return QueueCount(dir.path) == 20; }));
    Uploader::SetAllowed(false);
    EXPECT_TRUE(WaitFor([&] { return QueueCount(dir.path) == 0; }));
    Uploader::Report("Facebook", Line(99));
    Uploader::Stop();
    EXPECT_EQ(QueueCount(dir.path), 0);
    // Off from the start (the saved choice): nothing is queued either.
    Uploader::Start(dir.path, "http://127.0.0.1:1/", false);
    Uploader::Report("Facebook", Line(1));
    Uploader::Stop();
    EXPECT_EQ(QueueCount(dir.path), 0);
}

TEST_F(UploaderTest, AFullQueueKeepsTheNewestAndTheServerLearnsHowManyWereDropped) {
    test::AnalyticsSink sink;
    if (!sink.Available()) GTEST_SKIP() << sink.Why();
    Settings({{"queueLimit", 10}});
    Uploader::Start(dir.path, "http://127.0.0.1:" + std::to_string(test::FreePort()) + "/", true);
    for (int i = 0; i < 25; ++i) Uploader::Report("AppMetrica", Line(i));
    Uploader::Stop();
    EXPECT_EQ(QueueCount(dir.path), 11) << "the newest 10, and the drop report the end of the run made";

    Uploader::Start(dir.path, sink.Endpoint(), true);
    EXPECT_TRUE(WaitFor([&] { return Uploader::Stats().queued == 0; }));
    Uploader::Stop();
    EXPECT_EQ(sink.Query("SELECT params FROM analytics.events FINAL WHERE name = 'events_dropped' FORMAT TSV"),
              "{\"count\":15}\n");
    EXPECT_EQ(sink.Query("SELECT min(visitParamExtractInt(params, 'level')), count() FROM analytics.events FINAL "
                         "WHERE name = 'level_start' FORMAT CSV"),
              "15,10\n");
}

TEST(UploadSettings, AnEndpointOrTableThatCouldChangeTheQueryIsRefused) {
    struct Case {
        const char* endpoint;
        const char* table;
        bool ok;
    };
    for (const Case c : {Case{"http://127.0.0.1:8123/", "analytics.events", true}, Case{"https://ch.example:8443/?user=ingest", "events", true},
                         Case{"ftp://x/", "events", false}, Case{"127.0.0.1:8123", "events", false},
                         Case{"http://x/", "events FORMAT CSV", false}, Case{"http://x/", "a;DROP TABLE b", false},
                         Case{"http://x/", "a.b.c", false}}) {
        SCOPED_TRACE(std::string(c.endpoint) + " " + c.table);
        UploadSettings s;
        s.endpoint = c.endpoint;
        s.table = c.table;
        EXPECT_EQ(CheckUploadSettings(s).empty(), c.ok);
    }
    EXPECT_EQ(ShownEndpoint("https://ingest:secret@ch.example:8443/db?password=secret&x=1"), "https://ch.example:8443/db");
}

}  // namespace
}  // namespace ec::platform
