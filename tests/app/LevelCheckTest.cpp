// --check-levels on the shipped levels and on copies of the assets with one
// level broken the ways a designer breaks them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <nlohmann/json.hpp>
#include "app/LevelCheck.h"

namespace ec::app {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Breaks levels in throwaway copies of the assets and expects the level check to say which element
// is at fault and why. The check is reached two ways: Check() calls CheckLevel inside the test
// process and looks at the returned row, while Program() runs the built binary through a shell and
// looks at its exit code and two output streams. BrokenCopy supplies the assets for both and
// deletes them when it goes out of scope, so each copy must outlive the calls that use it. The
// expected texts are pieces of the checker's messages and change together with them.
struct ProgramResult {
    int code = -1;
    std::string out, err;
};

// The shell sends both streams to files in a folder named after this process, read back before the
// folder is removed. `env` is one NAME=value pair that only the started program sees; the test
// itself, and so the folder for the two files, keeps its own environment. `args` goes to the shell
// as it is, so paths in it need their own quotes.
ProgramResult Program(const std::string& args, const std::string& env = "") {
    const fs::path dir = fs::temp_directory_path() / ("ec-check-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string cmd = (env.empty() ? "" : "env '" + env + "' ") + std::string(EC_BINARY) + " " + args + " >'" + (dir / "out").string() + "' 2>'" +
                            (dir / "err").string() + "'";
    const int status = std::system(cmd.c_str());
    ProgramResult r;
    // A program ended by a signal has no exit code and stays at -1, which no test here expects, so
    // a crash cannot pass for a failed check.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream o(dir / "out"), e(dir / "err");
    r.out.assign(std::istreambuf_iterator<char>(o), {});
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    fs::remove_all(dir);
    return r;
}

// A copy of the shipped assets with one level edited.
class BrokenCopy {
public:
    BrokenCopy(int level, const std::function<void(json&)>& edit) {
        // Process id and level make the name, so two copies of the same level must not be alive at
        // once in one process: the second would wipe the first.
        root = fs::temp_directory_path() / ("ec-check-assets-" + std::to_string(::getpid()) + "-" + std::to_string(level));
        fs::remove_all(root);
        fs::copy(fs::path(EC_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
        // `/` binds tighter than `+=`, which then appends without a separator: level 7 gives
        // "Level 07.json", level 12 "Level 12.json".
        const fs::path file = root / "Ear Levels" / (level < 10 ? "Level 0" : "Level ") += std::to_string(level) + ".json";
        json j = json::parse(std::ifstream(file));
        edit(j);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a check reads it.
        std::ofstream(file) << j.dump(2);
    }
    ~BrokenCopy() { fs::remove_all(root); }
    fs::path root;
};

// Places an element on a circle of radius 0.5 around the axis, `angle` in degrees, and turns it by
// half a circle more so that it faces inward. Angle 0 gives x 0, y 0.5, rotation 180; angle 90
// gives x -0.5, y 0, rotation 270.
json Element(const std::string& kind, const std::string& name, float angle, float depth) {
    const float a = angle * 3.14159265f / 180.0f;
    return {{"template", "Ear/Elements/" + kind},
            {"name", name},
            {"position", {-0.5f * std::sin(a), 0.5f * std::cos(a), depth}},
            {"rotation", {0, 0, angle + 180.0f}}};
}

LevelCheckRow Check(const fs::path& assets, int level) {
    Options o;
    o.assetsDir = assets.string();
    int count = 0;
    return CheckLevel(o, level, count);
}

// Both the element and the words must match in the same break. Further breaks in the row do no
// harm, since one edit may break several rules.
bool Names(const LevelCheckRow& row, const std::string& element, const std::string& words) {
    for (const auto& b : row.breaks)
        if (b.element == element && b.message.find(words) != std::string::npos) return true;
    return false;
}

TEST(LevelCheck, ShippedLevelsPassAndTheBotClearsEach) {
    const ProgramResult r = Program("--check-levels");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("all 25 levels pass"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("   22  Debris 6, Pimple 3, Wax 3, Hair 2    cleared"), std::string::npos) << r.out;
}

TEST(LevelCheck, EachBrokenRuleNamesItsElement) {
    // Where two elements clash, the expected one is what the message is filed under: Wax 10, added
    // after Wax 9 at the same depth and 25 degrees on, or Debris 9 at depth 2.0 behind Pimple 9 at
    // 1.2, 10 degrees away. Index 2 of a position is the depth.
    struct Case {
        int level;
        std::function<void(json&)> edit;
        std::string element, words;
    } cases[] = {
        {2, [](json& j) { j["children"].push_back(Element("Hair", "Hair 9", 90, 1.5f)); }, "Hair 9",
         "a Hair in level 2: the Room announces the Tweezers only before level 20"},
        {9, [](json& j) { j["children"].push_back(Element("Wax", "Wax 9", 0, 2.0f)); j["children"].push_back(Element("Wax", "Wax 10", 25, 2.0f)); },
         "Wax 10", "one tip can touch it and Wax 9 at once"},
        {5, [](json& j) { j["children"].push_back(Element("Debris", "Debris 9", 120, 2.0f)); j["children"].push_back(Element("Pimple", "Pimple 9", 130, 1.2f)); },
         "Debris 9", "Pimple 9 blocks the way in"},
        {3, [](json& j) { j["children"][0]["position"][2] = 0.1f; }, "Debris 1", "too shallow"},
        {1, [](json& j) { j["children"][0]["rotation"][2] = 0; }, "Debris 1", "away from the axis"},
        {1, [](json& j) { j["children"][1]["position"] = j["children"][0]["position"]; }, "Debris 2", "overlaps Debris 1"},
    };
    for (const Case& c : cases) {
        // Made anew for each case and gone at the end of its turn, so the cases that share level 1
        // don't see each other's edits.
        BrokenCopy copy(c.level, c.edit);
        const LevelCheckRow row = Check(copy.root, c.level);
        EXPECT_FALSE(row.Passed()) << c.words;
        EXPECT_TRUE(Names(row, c.element, c.words)) << c.words << "\n" << FormatLevelRow(row);
    }
}

TEST(LevelCheck, AnUnreachableElementLeavesTheBotStuck) {
    BrokenCopy copy(1, [](json& j) { j["children"][0]["position"][2] = 3.2f; });
    const LevelCheckRow row = Check(copy.root, 1);
    EXPECT_EQ(row.result, "stuck");
    EXPECT_TRUE(Names(row, "Debris 1", "out of reach: depth 3.20")) << FormatLevelRow(row);
}

TEST(LevelCheck, TheProgramFailsNamingTheLevel) {
    BrokenCopy copy(7, [](json& j) { j["children"].push_back(Element("Hair", "Hair 9", 90, 1.5f)); });
    // Exit code 1 means that levels were checked and some failed; 2, as below for a refused
    // combination of options, that no check took place.
    const ProgramResult r = Program("--check-levels --assets '" + copy.root.string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("1 of 25 levels fail: 7"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("- Hair 9: a Hair in level 7"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("level 7 fails the checks"), std::string::npos) << r.err;

    const ProgramResult bad = Program("--check-levels --bot win");
    EXPECT_EQ(bad.code, 2) << bad.err;
}

// Files that are not level files, and a level that cannot be built: a row or
// one clear error, never an abort, and no scratch folder left behind.
TEST(LevelCheck, HostileFilesAndFoldersGiveARowOrOneErrorAndLeaveNoScratch) {
    // TMPDIR is pointed here for this process and the programs it starts, so the scratch folders
    // of both land in one place that can be searched at the end. The asset copies and Program()'s
    // output folder land here too.
    const fs::path tmp = fs::temp_directory_path() / ("ec-check-tmp-" + std::to_string(::getpid()));
    fs::create_directories(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    {
        // A bad value in one element: the scene loads, that level is not built.
        BrokenCopy copy(4, [](json& j) { j["children"][0]["position"] = {0.4, "x", 1.75}; });
        const LevelCheckRow row = Check(copy.root, 4);
        EXPECT_EQ(row.result, "not built") << FormatLevelRow(row);
        EXPECT_FALSE(row.Passed());
        // The damage stays with its level: the next one in the same copy still plays to the end.
        EXPECT_EQ(Check(copy.root, 5).result, "cleared");
    }
    // A level file that cannot be read: that level is not built, the others play.
    const fs::path level = fs::path("Ear Levels") / "Level 06.json";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a directory", [](const fs::path& f) { fs::create_directories(f); }},
        {"a symlink loop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"not JSON", [](const fs::path& f) { std::ofstream(f) << "{\"name\": "; }},
    };
    for (const Case& c : cases) {
        BrokenCopy copy(6, [](json&) {});
        // The real file has to go first, as a directory, link or FIFO cannot be made over it.
        fs::remove(copy.root / level);
        c.make(copy.root / level);
        const LevelCheckRow row = Check(copy.root, 6);
        EXPECT_EQ(row.result, "not built") << c.name << "\n" << FormatLevelRow(row);
        EXPECT_TRUE(row.sceneLoaded) << c.name;
        EXPECT_GE(row.launchErrors, 1) << c.name;  // the file, read as the launch prepares the Ear
        // Opening a FIFO with no writer for reading normally blocks, so this case also goes
        // through the whole program, which must report it and finish the other levels.
        if (std::string(c.name) == "a FIFO") {
            const ProgramResult r = Program("--check-levels --assets '" + copy.root.string() + "'");
            EXPECT_EQ(r.code, 1) << r.err;
            EXPECT_NE(r.out.find("1 of 25 levels fail: 6"), std::string::npos) << r.out;
            EXPECT_NE(r.err.find("Level 06.json: cannot be read: it is a FIFO"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("the launch logged 1 error (above)"), std::string::npos) << r.err;
        }
    }
    {
        // An Ear Scene without levels: nothing to check, not a failing level 1.
        BrokenCopy copy(1, [](json&) {});
        const fs::path sceneFile = copy.root / "scenes" / "Ear Scene.json";
        json scene = json::parse(std::ifstream(sceneFile));
        for (json& o : scene["objects"])
            if (o["name"] == "Ear Levels") o["children"] = json::array();
        std::ofstream(sceneFile) << scene.dump(1);
        const ProgramResult r = Program("--check-levels --assets '" + copy.root.string() + "'");
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find("no level was checked: the Ear Scene holds no levels"), std::string::npos) << r.err;
    }
    {
        // Without the Ear Scene there is nothing to check.
        BrokenCopy copy(1, [](json&) {});
        fs::remove(copy.root / "scenes" / "Ear Scene.json");
        // A directory under the scene's name: the path exists but cannot be read as a file.
        fs::create_directories(copy.root / "scenes" / "Ear Scene.json");
        const ProgramResult r = Program("--check-levels --assets '" + copy.root.string() + "'");
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find("no level was checked: the Ear Scene could not be loaded"), std::string::npos) << r.err;
    }
    // Runs after the blocks above have closed and before the folder is deleted. rfind from
    // position 0 matches only at the start of a name, so npos means that the entry isn't a scratch
    // folder.
    for (const auto& e : fs::directory_iterator(tmp))
        EXPECT_EQ(e.path().filename().string().rfind("ear-clinic-check-", 0), std::string::npos) << "left behind: " << e.path();
    fs::remove_all(tmp);
    ::unsetenv("TMPDIR");

    // One path does not exist, the other is a file and not a folder. Standard output must stay
    // empty, with no part of a table before the error.
    for (const std::string bad : {"/nonexistent/ec-tmp", "/etc/passwd"}) {
        const ProgramResult r = Program("--check-levels", "TMPDIR=" + bad);
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_NE(r.err.find("cannot make a scratch folder in '" + bad + "' (TMPDIR)"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << bad;
    }
}

}  // namespace
}  // namespace ec::app
