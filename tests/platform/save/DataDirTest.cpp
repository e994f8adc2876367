// Where the data folder is, in order of precedence, and what happens when it
// cannot be made or written.
#include <unistd.h>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <gtest/gtest.h>
#include "platform/system/DataDir.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace ec::platform {
namespace {

using testing_support::ErrorLog;
using testing_support::FolderEntries;
using testing_support::TempFolder;

// Sets the variables for one test and puts the old values back.
class ScopedEnv {
public:
    // Each old value is copied into a string before the variable is changed, because the pointer
    // from getenv may not survive setenv. A variable that did not exist is remembered as nullopt.
    explicit ScopedEnv(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            Set(name, value);
        }
    }
    // Variables that were unset before are removed again, not left behind as empty ones.
    ~ScopedEnv() {
        for (const auto& [name, value] : saved) Set(name, value);
    }

private:
    // No value removes the variable, while an empty string sets it to empty. The case "empty
    // values are unset" needs that difference.
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> saved;
};

// The three optionals become EAR_CLINIC_DATA_DIR, XDG_DATA_HOME and HOME, with nullopt for a
// variable that is not set. An empty override means none was given.
struct PathCase {
    const char* name;
    const char* override;
    std::optional<std::string> ecDir, xdg, home;
    const char* expected;
};

// The override and the program's own variable name the folder itself and are used as they stand.
// Under XDG "ear-clinic" is added, and under home ".local/share/ear-clinic".
TEST(DataDirTest, PrecedenceOfTheFolder) {
    const PathCase cases[] = {
        {"override wins", "/o", "/e", "/x", "/h", "/o"},
        {"env over XDG", "", "/e", "/x", "/h", "/e"},
        {"XDG over home", "", std::nullopt, "/x", "/h", "/x/ear-clinic"},
        {"home last", "", std::nullopt, std::nullopt, "/h", "/h/.local/share/ear-clinic"},
        {"empty values are unset", "", "", "", "/h", "/h/.local/share/ear-clinic"},
        {"relative XDG is ignored", "", std::nullopt, "rel/dir", "/h", "/h/.local/share/ear-clinic"},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so each case starts from the real environment and not
        // from the case before.
        ScopedEnv env({{"EAR_CLINIC_DATA_DIR", c.ecDir}, {"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}});
        EXPECT_EQ(DataDirPath(c.override).string(), c.expected) << c.name;
    }
}

TEST(DataDirTest, CreatesAMissingFolderAndLeavesNoProbeBehind) {
    TempFolder dir;
    ErrorLog log;
    const auto wanted = dir.path / "a" / "b" / "ear-clinic";
    const DataDir d = PrepareDataDir(wanted);
    EXPECT_EQ(d.path, wanted);
    EXPECT_TRUE(d.writable);
    EXPECT_TRUE(FolderEntries(wanted).empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST(DataDirTest, TheProbeIsANewFileNeverOneThatASymlinkInItsPlaceLeadsTo) {
    TempFolder dir, elsewhere;
    const auto data = dir.path / "ear-clinic";
    std::filesystem::create_directories(data);
    const auto victim = elsewhere.path / "victim";
    { std::FILE* f = std::fopen(victim.c_str(), "w"); std::fputs("kept", f); std::fclose(f); }
    // The link carries the name the probe would use in this process, built from its process id, so
    // the probe meets it for certain.
    std::filesystem::create_symlink(victim, data / (".write-probe-" + std::to_string(getpid())));
    ErrorLog log;
    EXPECT_TRUE(PrepareDataDir(data).writable);
    // Four bytes are the word "kept". Opening the link for writing would have emptied or changed
    // the file it leads to.
    EXPECT_EQ(std::filesystem::file_size(victim), 4u);
    EXPECT_TRUE(FolderEntries(data).empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST(DataDirTest, AFolderThatCannotBeMadeGivesOneError) {
    TempFolder dir;
    ErrorLog log;
    { std::FILE* f = std::fopen((dir.path / "file").c_str(), "w"); std::fclose(f); }
    // A regular file stands in the way, once as the folder itself and once as its parent.
    for (const auto& bad : {dir.path / "file", dir.path / "file" / "sub"}) {
        log.Clear();
        const DataDir d = PrepareDataDir(bad);
        EXPECT_FALSE(d.writable) << bad;
        // Has to be an ASSERT, since the next line reads the first entry.
        ASSERT_EQ(log.Errors().size(), 1u) << bad;
        EXPECT_NE(log.Errors()[0].find(bad.string()), std::string::npos) << log.Errors()[0];
    }
}

}  // namespace
}  // namespace ec::platform
