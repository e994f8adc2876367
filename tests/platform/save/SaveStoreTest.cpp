// The platform save store: typed values round-trip within a run and across a
// reopen, writes keep their order, keys never reach SQL as text, and another
// program holding the file's lock delays writes without losing them or
// stalling a read.
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "engine/core/Log.h"
#include "platform/save/SaveStore.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace ec::platform {
namespace {

using testing_support::ErrorLog;
using testing_support::TempFolder;

// Runs the store through its public calls and checks each result twice where it matters: at once,
// when the answer may come from memory, and through a second store opened on the same file, which
// can know only what was written. The inner blocks exist to close the first store before the
// second opens. ExpectSame carries most value checks, while LockHolder plays a competing program
// by holding a write transaction on its own connection. An ErrorLog is created before the store
// wherever errors from opening it count.
struct Sample {
    const char* key;
    SaveValue value;
};

// Values chosen to expose a lossy conversion: 6.3e10 fits neither an int32 nor, exactly, a float,
// and EnumInt 4 must not come back as a plain int 4.
const Sample kSamples[] = {
    {"bool-true", true},
    {"bool-false", false},
    {"int-min", std::numeric_limits<std::int32_t>::min()},
    {"int-max", std::numeric_limits<std::int32_t>::max()},
    {"float", 0.1f},
    {"float-inf", -std::numeric_limits<float>::infinity()},
    {"double", 1.0 / 3.0},
    {"double-big", 6.3e10},
    {"enum", EnumInt{4}},
    {"", std::int32_t{7}},  // the empty key is a key like any other
    {"Ünïcödé key", 2.5},
};

// The ASSERT leaves this helper when there is no value, before it is dereferenced, but the calling
// test goes on. The kind is compared separately to give a clearer message. NaN cannot be checked
// here, since it never equals itself.
void ExpectSame(const SaveValue& want, const std::optional<SaveValue>& got, const char* key) {
    ASSERT_TRUE(got.has_value()) << key;
    EXPECT_EQ(KindOf(want), KindOf(*got)) << key;
    EXPECT_EQ(want, *got) << key;
}

TEST(SaveStoreTest, EveryKindRoundTripsInTheRunAndAfterReopen) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    ErrorLog log;
    {
        SaveStore store(file);
        ASSERT_TRUE(store.Persistent());
        for (const auto& s : kSamples) {
            store.Save(s.key, s.value);
            ExpectSame(s.value, store.Load(s.key), s.key);  // right after the save
        }
        EXPECT_FALSE(store.Exists("never-saved"));
        EXPECT_FALSE(store.Load("never-saved").has_value());
    }
    SaveStore reopened(file);
    // This store never saw the saves, so the values and their kinds must come from the file.
    for (const auto& s : kSamples) ExpectSame(s.value, reopened.Load(s.key), s.key);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(SaveStoreTest, NanSurvivesTheFile) {
    // SQLite turns a NaN into NULL; the store must give a NaN back, not lose the key.
    TempFolder dir;
    {
        SaveStore store(dir.path / "save.db");
        store.Save("f", std::numeric_limits<float>::quiet_NaN());
        store.Save("d", std::numeric_limits<double>::quiet_NaN());
    }
    SaveStore store(dir.path / "save.db");
    const auto f = store.Load("f");
    const auto d = store.Load("d");
    // Both must be present before they are dereferenced. The std::get calls below also check the
    // kind, since they throw if a float came back as a double.
    ASSERT_TRUE(f && d);
    EXPECT_TRUE(std::isnan(std::get<float>(*f)));
    EXPECT_TRUE(std::isnan(std::get<double>(*d)));
}

TEST(SaveStoreTest, WritesOnOneKeyKeepTheirOrder) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    {
        SaveStore store(file);
        for (std::int32_t i = 0; i < 2000; ++i) {
            store.Save("k", i);
            // Reads back at 0, 250 and so on up to 1750, while earlier writes may still be queued.
            // The load must show the newest value, not the last one on disk.
            if (i % 250 == 0) ExpectSame(SaveValue{i}, store.Load("k"), "k");
        }
        // A later type replaces an earlier one; delete, save again.
        store.Save("k", true);
        store.Delete("k");
        EXPECT_FALSE(store.Exists("k"));
        store.Save("k", 2.0f);
        store.Save("other", 1);
        // Falls between two saves of "k". If queued writes were merged per key without regard to
        // it, either the final save would be lost or "other" would survive.
        store.Clear();
        store.Save("k", EnumInt{3});
    }
    SaveStore store(file);
    ExpectSame(SaveValue{EnumInt{3}}, store.Load("k"), "k");
    EXPECT_FALSE(store.Exists("other"));
}

TEST(SaveStoreTest, DeleteAndClearLastAcrossReopen) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    {
        SaveStore store(file);
        store.Save("a", 1);
        store.Save("b", 2);
        store.Save("c", 3);
        store.Delete("b");
        store.Delete("not-there");  // harmless
    }
    {
        SaveStore store(file);
        EXPECT_TRUE(store.Exists("a"));
        EXPECT_FALSE(store.Exists("b"));
        EXPECT_TRUE(store.Exists("c"));
        store.Clear();
    }
    // The third opening shows that the clear reached the file and did not just empty the memory of
    // the second store.
    SaveStore store(file);
    EXPECT_FALSE(store.Exists("a"));
    EXPECT_FALSE(store.Exists("c"));
}

TEST(SaveStoreTest, KeysAreDataNotSql) {
    TempFolder dir;
    SaveStore store(dir.path / "save.db");
    store.Save("keep", 1);
    // The length 8 is given because the text contains a zero byte, 3 + 1 + 4 characters; without
    // it the string would end at "nul".
    const std::string hostile[] = {"x'); DROP TABLE save_values; --", "a' OR '1'='1", "%", "_", std::string("nul\0byte", 8)};
    for (const auto& key : hostile) store.Save(key, 5);
    EXPECT_FALSE(store.Exists("a"));  // no pattern matching
    // Finding this would mean that keys are cut at the first zero byte.
    EXPECT_FALSE(store.Exists(std::string("nul")));
    for (const auto& key : hostile) ExpectSame(SaveValue{5}, store.Load(key), key.c_str());
    // The row saved first is intact, so none of the odd keys ran as SQL or overwrote another key.
    ExpectSame(SaveValue{1}, store.Load("keep"), "keep");
}

// A file written by another program: an Int32 that does not fit 32 bits is
// not one this game writes, never wrapped; the bounds themselves read back.
TEST(SaveStoreTest, AStoredIntegerBeyond32BitsIsRefusedNotWrapped) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    { SaveStore store(file); store.Save("made", 1); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO save_values VALUES ('max', 2, 2147483647), ('min', 2, -2147483648),"
                           " ('over', 2, 2147483648), ('under', 2, -2147483649), ('wraps', 2, 4294967299)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ErrorLog log;
    SaveStore store(file);
    ExpectSame(SaveValue{std::numeric_limits<std::int32_t>::max()}, store.Load("max"), "max");
    ExpectSame(SaveValue{std::numeric_limits<std::int32_t>::min()}, store.Load("min"), "min");
    for (const char* refused : {"over", "under", "wraps"}) EXPECT_FALSE(store.Exists(refused)) << refused;
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST(SaveStoreTest, WithoutAFileValuesLiveInMemoryForTheRun) {
    ErrorLog log;
    // An empty path asks for memory only. The same calls keep working, but nothing is left after
    // the run.
    SaveStore store({});
    EXPECT_FALSE(store.Persistent());
    store.Save("a", 1.5);
    ExpectSame(SaveValue{1.5}, store.Load("a"), "a");
    store.Delete("a");
    EXPECT_FALSE(store.Exists("a"));
    EXPECT_TRUE(log.Errors().empty());  // the caller reported why
}

TEST(SaveStoreTest, UnusableFolderGivesOneErrorAndMemoryMode) {
    TempFolder dir;
    ErrorLog log;
    // A file where the folder should be: no database can be made under it.
    { std::FILE* f = std::fopen((dir.path / "blocker").c_str(), "w"); std::fclose(f); }
    SaveStore store(dir.path / "blocker" / "save.db");
    EXPECT_FALSE(store.Persistent());
    store.Save("a", 4);
    ExpectSame(SaveValue{4}, store.Load("a"), "a");
    // One error for the failed opening; the save and load that follow add none.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("blocker"), std::string::npos) << log.Errors()[0];
}

TEST(SaveStoreTest, ASymlinkInTheSavesPlaceIsNotFollowed) {
    TempFolder dir, elsewhere;
    ErrorLog log;
    const auto victim = elsewhere.path / "victim";
    { std::FILE* f = std::fopen(victim.c_str(), "w"); std::fputs("kept", f); std::fclose(f); }
    std::filesystem::create_symlink(victim, dir.path / "save.db");
    {
        SaveStore store(dir.path / "save.db");
        EXPECT_FALSE(store.Persistent());
        store.Save("a", 4);
        ExpectSame(SaveValue{4}, store.Load("a"), "a");
    }
    EXPECT_EQ(std::filesystem::file_size(victim), 4u);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "save.db"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("symbolic link"), std::string::npos) << log.Errors()[0];
}

// Another program holding the file's write lock past any busy timeout.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Takes the write lock at once and not at the first write. It fails if another writer is
        // active, so a store under test should have no commit in progress.
        EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockHolder() { Release(); }
    // May be called again, and runs from the destructor too: the null check makes the second call
    // do nothing. Rolling back leaves the file as it was, since this connection wrote nothing.
    void Release() {
        if (!db) return;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }

private:
    sqlite3* db = nullptr;
};

// Until the worker has met the lock: its one warning, reported by the next call.
bool WaitUntilBlocked(SaveStore& store) {
    for (int i = 0; i < 1000 && log::Count(log::Level::Warn) == 0; ++i) {
        store.Load("");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return log::Count(log::Level::Warn) == 1;
}

TEST(SaveStoreTest, AHeldLockKeepsWritesQueuedAndNeverStallsALoad) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    ErrorLog log;
    log::ResetCounts();
    SaveStore store(file);
    store.Save("a", 1);
    store.Flush();

    LockHolder other(file);
    store.Save("b", 2);
    store.Save("a", 10);
    ASSERT_TRUE(WaitUntilBlocked(store)) << "the worker never met the lock";
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) ExpectSame(SaveValue{10}, store.Load("a"), "a");
    ExpectSame(SaveValue{2}, store.Load("b"), "b");
    // Answered from the run's copy while the worker waits: nowhere near a busy timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500));
    store.Save("c", 3);
    ExpectSame(SaveValue{3}, store.Load("c"), "c");
    // Many writes while locked (the queue folds repeated keys, in order).
    for (int i = 0; i < 3000; ++i) store.Save("k" + std::to_string(i % 7), i);
    store.Delete("k6");
    EXPECT_TRUE(store.Persistent()) << "a held lock is no reason to give the file up";
    other.Release();
    store.Flush();  // the background retry lands everything queued
    store.Shutdown();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    EXPECT_EQ(log::Count(log::Level::Warn), 1);

    SaveStore reopened(file);
    ExpectSame(SaveValue{10}, reopened.Load("a"), "a");
    ExpectSame(SaveValue{2}, reopened.Load("b"), "b");
    ExpectSame(SaveValue{3}, reopened.Load("c"), "c");
    for (int k = 0; k < 6; ++k) ExpectSame(SaveValue{2999 - (2999 - k) % 7}, reopened.Load("k" + std::to_string(k)), "k");
    EXPECT_FALSE(reopened.Exists("k6"));
}

// The queue folds while locked; a Clear in it drops only the writes before it,
// and writes behind it to keys written before it are kept, last value each.
TEST(SaveStoreTest, AClearQueuedWhileLockedKeepsTheWritesBehindIt) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    ErrorLog log;
    log::ResetCounts();
    SaveStore store(file);
    store.Save("old", 1);
    store.Flush();
    LockHolder other(file);
    store.Save("k0", -1);
    ASSERT_TRUE(WaitUntilBlocked(store));
    for (int i = 0; i < 2000; ++i) store.Save("k" + std::to_string(i % 5), i);
    store.Clear();
    for (int i = 0; i < 2000; ++i) store.Save("k" + std::to_string(1 + i % 2), 10000 + i);
    // Past the retry interval, still locked: the worker folds the whole queue, the Clear in it.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    other.Release();
    store.Flush();
    store.Shutdown();
    EXPECT_TRUE(log.Errors().empty());

    SaveStore reopened(file);
    for (const char* gone : {"old", "k0", "k3", "k4"}) EXPECT_FALSE(reopened.Exists(gone)) << gone;
    ExpectSame(SaveValue{11998}, reopened.Load("k1"), "k1");
    ExpectSame(SaveValue{11999}, reopened.Load("k2"), "k2");
}

TEST(SaveStoreTest, ShutdownWaitsForALockThatFreesAndReportsOneThatDoesNot) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    ErrorLog log;
    {
        SaveStore store(file);
        store.Flush();  // a fresh file is made behind the constructor
        LockHolder other(file);
        log::ResetCounts();
        store.Save("a", 1);
        ASSERT_TRUE(WaitUntilBlocked(store));  // the write waits for the lock, proved
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            other.Release();
        });
        store.Shutdown();
        release.join();
    }
    EXPECT_TRUE(log.Errors().empty());
    {
        SaveStore store(file);
        ExpectSame(SaveValue{1}, store.Load("a"), "a");
        LockHolder other(file);
        store.Save("a", 2);
        store.Shutdown();  // the lock outlasts the wait
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("did not reach"), std::string::npos) << log.Errors()[0];
    }
    SaveStore reopened(file);
    ExpectSame(SaveValue{1}, reopened.Load("a"), "a");
}

// A file that holds nothing is handed over before the worker makes its
// journal and table; if that then fails, the run goes on in memory and says so.
TEST(SaveStoreTest, ASetupThatFailsAfterTheEmptyFileWasHandedOverKeepsTheRunInMemory) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // A header and no table, then a write lock held through the store's busy timeout.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA user_version=1; BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ErrorLog log;
    {
        SaveStore store(file);
        store.Save("a", 3);
        store.Flush();
        EXPECT_FALSE(store.Persistent());
        ExpectSame(SaveValue{3}, store.Load("a"), "a");
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("cannot open"), std::string::npos) << log.Errors()[0];
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    SaveStore reopened(file);
    EXPECT_FALSE(reopened.Exists("a"));
}

TEST(SaveStoreTest, UseAfterShutdownIsRefusedLoudly) {
    TempFolder dir;
    ErrorLog log;
    SaveStore store(dir.path / "save.db");
    store.Save("a", 1);
    store.Shutdown();
    // Must not log, or the count of two errors below would be three.
    store.Shutdown();  // idempotent
    store.Save("a", 2);
    EXPECT_FALSE(store.Load("a").has_value());
    // One error for the save and one for the load after shutdown.
    EXPECT_EQ(log.Errors().size(), 2u);
    SaveStore reopened(dir.path / "save.db");
    // The refused save did not reach the file.
    ExpectSame(SaveValue{1}, reopened.Load("a"), "a");
}

}  // namespace
}  // namespace ec::platform
