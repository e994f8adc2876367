// A store that must leave the file as it is: opened read only, it answers
// with the file's values and the run's own writes, and never creates, moves
// or changes a file; keeping writes in memory from some point on lets the
// earlier ones through and no later one.
#include <fstream>
#include <iterator>
#include <string>
#include <gtest/gtest.h>
#include "platform/save/SaveStore.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace ec::platform {
namespace {

using testing_support::ErrorLog;
using testing_support::FolderEntries;
using testing_support::TempFolder;

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing key gives -1, a value no test here saves. A key holding another type makes std::get
// throw, which fails the test.
std::int32_t IntIn(SaveStore& store, const char* key) {
    const auto v = store.Load(key);
    return v ? std::get<std::int32_t>(*v) : -1;
}

TEST(SaveStoreReadOnlyTest, AnswersFromTheFileAndItsOwnWritesAndLeavesTheFileAsItWas) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    {
        // The store is closed at the end of this block, so its writes are in the file before the
        // bytes and the folder listing are taken.
        SaveStore store(file);
        store.Save("ULI", std::int32_t{3});
        store.Save("DL", std::int32_t{2});
    }
    const std::string before = Bytes(file);
    const auto entries = FolderEntries(dir.path);
    ErrorLog log;
    {
        SaveStore store(file, SaveAccess::ReadOnly);
        EXPECT_FALSE(store.Persistent());
        EXPECT_EQ(IntIn(store, "ULI"), 3);
        store.Save("ULI", std::int32_t{9});
        store.Save("TMP_HINT", true);
        store.Delete("DL");
        EXPECT_EQ(IntIn(store, "ULI"), 9);  // the run sees its own writes
        EXPECT_TRUE(store.Exists("TMP_HINT"));
        EXPECT_FALSE(store.Exists("DL"));
        // Clear empties only what this run sees. The values 3 and 2 must still be in the file when
        // it is opened again below.
        store.Clear();
        EXPECT_FALSE(store.Exists("ULI"));
        store.Flush();
    }
    EXPECT_TRUE(log.Errors().empty());
    // Compared after the read-only store is gone, so the explicit Flush and the closing are both
    // covered. The folder listing would also show any extra file made beside the database.
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(FolderEntries(dir.path), entries);
    SaveStore again(file);
    EXPECT_EQ(IntIn(again, "ULI"), 3);
    EXPECT_EQ(IntIn(again, "DL"), 2);
    EXPECT_FALSE(again.Exists("TMP_HINT"));
}

TEST(SaveStoreReadOnlyTest, AMissingOrUnreadableFileGivesDefaultsAndStaysAsItIs) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        // A missing or empty file simply means there are no values yet and is silent, while
        // content that is no database is reported once.
        std::size_t errors;
    };
    const Case cases[] = {
        {"missing", nullptr, 0},
        {"empty", "", 0},
        {"not a database", "a text file, not SQLite", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const auto file = dir.path / "save.db";
        if (c.content) std::ofstream(file, std::ios::binary) << c.content;
        const auto entries = FolderEntries(dir.path);
        ErrorLog log;
        {
            SaveStore store(file, SaveAccess::ReadOnly);
            EXPECT_FALSE(store.Exists("ULI"));
            // The store stays usable without a readable file, and the new value is held in memory
            // for the run.
            store.Save("ULI", std::int32_t{4});
            EXPECT_EQ(IntIn(store, "ULI"), 4);
        }
        EXPECT_EQ(log.Errors().size(), c.errors);
        EXPECT_EQ(FolderEntries(dir.path), entries);  // nothing made, nothing moved aside
        if (c.content) EXPECT_EQ(Bytes(file), c.content);
    }
}

TEST(SaveStoreReadOnlyTest, KeepingWritesInMemoryLetsTheEarlierOnesReachTheFile) {
    TempFolder dir;
    const auto file = dir.path / "save.db";
    {
        SaveStore store(file);
        store.Save("ULI", std::int32_t{5});
        ASSERT_TRUE(store.Persistent());
        // The 5 was saved but not flushed by the test, so the switch must not lose a write that
        // came before it.
        store.KeepWritesInMemory();
        EXPECT_FALSE(store.Persistent());
        store.Save("ULI", std::int32_t{6});
        store.Save("TMP_HINT", true);
        EXPECT_EQ(IntIn(store, "ULI"), 6);
        // Even an asked-for flush must not carry the 6 or the new key to the file, so the store
        // opened below reads 5.
        store.Flush();
    }
    SaveStore again(file);
    EXPECT_EQ(IntIn(again, "ULI"), 5);
    EXPECT_FALSE(again.Exists("TMP_HINT"));
}

}  // namespace
}  // namespace ec::platform
