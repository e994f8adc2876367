// What the save file survives: kill -9 at random moments (the file always
// opens and holds a prefix of the writes), and a file that is not a database
// or is damaged (moved aside intact, one error, a fresh file that saves).
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include "engine/core/Log.h"
#include "platform/save/SaveStore.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace ec::platform {
namespace {

using testing_support::ErrorLog;
using testing_support::FolderEntries;
using testing_support::TempFolder;

// Checks that the store recovers by itself from interrupted writes and unusable files, with raw
// SQLite and byte reads as the independent witness. The kill test forks a writer, kills it, then
// inspects the file before the next round resumes from it. The damage tests prepare a bad file,
// note its bytes, open a SaveStore on it, then look for the moved file and reopen the new one. A
// store is closed before its file is reopened or compared, since closing is what brings queued
// writes to disk.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opening for both reading and writing keeps existing contents, so bytes can be patched at an
// offset, but it fails when the file is missing. The second open then creates it, which also lets
// an empty string make a zero-length file.
void WriteBytes(const std::filesystem::path& p, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
    if (!out) out.open(p, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes "k<i>" = i then "n" = i for i = n+1, n+2, ... until killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file) {
    SaveStore store(file);
    const auto last = store.Load("n");
    // Resumes after the last number that was recorded. If a kill left n at 41 with k42 already
    // written, the next round starts at 42 and writes k42 again with the same value, so no gap or
    // conflict arises.
    std::int32_t i = last ? std::get<std::int32_t>(*last) + 1 : 0;
    for (;; ++i) {
        // The key goes in before the counter. Inspecting the file relies on this order: n may lag
        // the keys by one but never lead them.
        store.Save("k" + std::to_string(i), i);
        store.Save("n", i);
        if (i % 64 == 0) store.Flush();  // keep the queue short, so kills land in commits too
    }
}

struct Contents {
    std::string integrity;
    // Stays -1 when the file has no "n" row, which tells "nothing committed yet" apart from n = 0.
    std::int32_t n = -1;
    std::set<std::int32_t> ks;
    bool valuesMatch = true;
};

// Reads the file with a plain connection, independent of the store.
Contents Inspect(const std::filesystem::path& file) {
    Contents c;
    sqlite3* db = nullptr;
    // Read-write access lets SQLite recover a journal left by the killed process. Without the
    // create flag a missing file is an error instead of a new empty database.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) c.integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "SELECT key, value FROM save_values", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const int value = sqlite3_column_int(s, 1);
        if (key == "n") c.n = value;
        else {
            c.ks.insert(value);
            // One mismatch keeps this false for the rest of the scan. A row such as k7 holding 8
            // would trip it.
            c.valuesMatch = c.valuesMatch && key == "k" + std::to_string(value);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return c;
}

TEST(SaveStoreDamageTest, KillNineLeavesAFileThatOpensAndHoldsAPrefix) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    // The fixed seed repeats the same pauses on each run, though where a kill lands still depends
    // on the machine.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pause(5, 120);
    for (int round = 0; round < 8; ++round) {
        // The parent has no store or SQLite connection open at this point. Neither SQLite
        // connections nor running threads carry over a fork safely, so the child builds its own
        // store afterwards.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // Does not return, so the child cannot run on into the parent's checks.
        if (child == 0) WriteUntilKilled(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so its file locks are released before the file is
        // inspected. A child that exited by itself would fail the next check.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const Contents c = Inspect(file);
        ASSERT_EQ(c.integrity, "ok") << "round " << round;
        EXPECT_TRUE(c.valuesMatch);
        if (c.n < 0) continue;  // killed before the first commit
        // "k<n+1>" may have landed before "n" = n+1 did; nothing later may.
        ASSERT_TRUE(c.ks.size() == static_cast<std::size_t>(c.n) + 1 || c.ks.size() == static_cast<std::size_t>(c.n) + 2)
            << "n " << c.n << " keys " << c.ks.size();
        // The values are distinct, so a smallest of 0 and a largest of size - 1 leave no room for
        // a hole: 43 values must be exactly 0 to 42.
        EXPECT_EQ(*c.ks.begin(), 0);
        EXPECT_EQ(*c.ks.rbegin(), static_cast<std::int32_t>(c.ks.size()) - 1);  // no gaps
    }
    const Contents last = Inspect(file);
    EXPECT_GT(last.n, 100) << "the children barely wrote: the test proved little";

    // Started before the store so that errors from opening the file are caught too.
    ErrorLog log;
    SaveStore store(file);
    EXPECT_TRUE(store.Persistent());
    EXPECT_TRUE(store.Exists("n"));
    EXPECT_TRUE(log.Errors().empty());
    for (const auto& name : FolderEntries(dir.path)) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
}

// Makes a real save file with enough rows to span several pages, then
// overwrites its first table page.
void MakeDamagedFile(const std::filesystem::path& file) {
    {
        SaveStore store(file);
        for (int i = 0; i < 400; ++i) store.Save("a fairly long key to fill pages " + std::to_string(i), i);
    }  // closing checkpoints the WAL into the file
    // With SQLite's default page size of 4096 this hits the second page, bytes 4096 to 8191. The
    // first page keeps its valid header, so the file still looks like a database and the damage
    // has to be found further in.
    WriteBytes(file, std::string(4096, '\xA5'), 4096);
}

void MakeGarbageFile(const std::filesystem::path& file) {
    std::string text;
    // About 4600 bytes, well beyond the 100-byte SQLite header, so the file is rejected for its
    // content and not for being short.
    for (int i = 0; i < 200; ++i) text += "this is not a database ";
    WriteBytes(file, text);
    WriteBytes(file.string() + "-wal", "stale journal");  // must travel with it
}

// The function must leave a bad file at the given path with nothing holding it open.
struct DamageCase {
    const char* name;
    void (*make)(const std::filesystem::path&);
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class SaveStoreDamagedFileTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SaveStoreDamagedFileTest, IsMovedAsideWithOneErrorAndAFreshFileSaves) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    GetParam().make(file);
    // Read before any store touches the file, as the reference for the moved copy.
    const std::string original = ReadBytes(file);
    const bool hadWal = std::filesystem::exists(file.string() + "-wal");

    ErrorLog log;
    {
        SaveStore store(file);
        EXPECT_TRUE(store.Persistent());
        // In the DamagedPage case this key had been saved, so its absence shows that nothing was
        // carried over from the bad file.
        EXPECT_FALSE(store.Exists("a fairly long key to fill pages 1"));  // starts from defaults
        store.Save("after", 9);
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string message = log.Errors()[0];

    std::filesystem::path aside;
    // The journal is moved under the same name plus "-wal", so that ending is skipped to find the
    // database itself.
    for (const auto& name : FolderEntries(dir.path))
        if (name.starts_with("save.db.corrupt-") && !name.ends_with("-wal")) aside = dir.path / name;
    ASSERT_FALSE(aside.empty()) << "nothing was moved aside";
    EXPECT_EQ(ReadBytes(aside), original);  // kept as it was, never deleted
    if (hadWal) {
        EXPECT_EQ(ReadBytes(aside.string() + "-wal"), "stale journal");
    }
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find(aside.string()), std::string::npos) << message;

    SaveStore reopened(file);
    const auto v = reopened.Load("after");
    ASSERT_TRUE(v);
    EXPECT_EQ(std::get<std::int32_t>(*v), 9);
    // Still one: the replacement file opens without a further complaint.
    EXPECT_EQ(log.Errors().size(), 1u);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(, SaveStoreDamagedFileTest,
                         ::testing::Values(DamageCase{"Garbage", &MakeGarbageFile}, DamageCase{"DamagedPage", &MakeDamagedFile}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveStoreDamageTest, ADatabaseOfAnotherShapeIsMovedAsideToo) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // A valid database with the expected table name but other columns, so checking the name alone
    // would not be enough to accept it.
    sqlite3_exec(db, "CREATE TABLE save_values (name TEXT, data BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ErrorLog log;
    SaveStore store(file);
    store.Save("a", 1);
    EXPECT_TRUE(store.Exists("a"));
    EXPECT_TRUE(store.Persistent());
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(SaveStoreDamageTest, AForeignDatabaseIsMovedAsideUntouched) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE players (name TEXT, score INTEGER); INSERT INTO players VALUES ('x', 3)", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    // Taken after the connection is closed, when SQLite has finished writing. The later comparison
    // would reveal even one added table.
    const std::string original = ReadBytes(file);
    ErrorLog log;
    {
        SaveStore store(file);
        EXPECT_TRUE(store.Persistent());
        store.Save("a", 1);
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    // The error tells the user what was found in the file, here the table that does not belong to
    // the store.
    EXPECT_NE(log.Errors()[0].find("table players"), std::string::npos) << log.Errors()[0];
    std::filesystem::path aside;
    for (const auto& name : FolderEntries(dir.path))
        if (name.starts_with("save.db.corrupt-")) aside = dir.path / name;
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadBytes(aside), original) << "our table was added to another program's file";
    SaveStore reopened(file);
    EXPECT_TRUE(reopened.Exists("a"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(SaveStoreDamageTest, AZeroLengthFileStartsFreshWithOneInfoLine) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    // SQLite itself accepts a zero-length file as an empty database, so the store must notice this
    // case separately to report it.
    WriteBytes(file, "");
    ErrorLog log;
    log::ResetCounts();
    {
        SaveStore store(file);
        EXPECT_TRUE(store.Persistent());
        store.Save("a", 1);
    }
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(log::Count(log::Level::Info), 1);
    // Nothing was moved aside, and the journal files are gone once the store has closed.
    EXPECT_EQ(FolderEntries(dir.path), std::vector<std::string>{"save.db"});
    SaveStore reopened(file);
    EXPECT_TRUE(reopened.Exists("a"));
    EXPECT_EQ(log::Count(log::Level::Info), 1) << "a file we wrote is not empty";
}

TEST(SaveStoreDamageTest, TwoDamagedFilesInOneSecondKeepBoth) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    ErrorLog log;
    for (int i = 0; i < 2; ++i) {
        // The first pass left a fresh, valid database here. It is removed so that the second pass
        // starts from garbage again.
        std::filesystem::remove(file);
        WriteBytes(file, "garbage number " + std::to_string(i) + std::string(600, '#'));
        // Destroyed at the end of each pass, so the file is closed before the next one removes it.
        // Both passes normally fall within one second, so a name built from the time alone would
        // clash.
        SaveStore store(file);
    }
    int asides = 0;
    for (const auto& name : FolderEntries(dir.path)) asides += name.starts_with("save.db.corrupt-");
    EXPECT_EQ(asides, 2);
    EXPECT_EQ(log.Errors().size(), 2u);
}

}  // namespace
}  // namespace ec::platform
