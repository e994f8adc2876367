// The level editor's buttons in a whole run, on a copy of the assets: Play
// shows the edited level without saving it or the progression, the bot plays
// it and the editor keeps its document, Save writes only the edited lines,
// and a new level made from a copy is the Ear Scene's next level.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "app/GameRun.h"
#include "app/LevelCheck.h"
#include "debug/LevelEditor.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/SaveManager.h"
#include "game/core/SaveKeys.h"
#include "game/ear/levels/EarLevelsController.h"
#include "platform/save/SaveStore.h"

namespace ec::game {
namespace {
namespace fs = std::filesystem;
using game::EarElementType;

// A file that cannot be opened reads as an empty string, without an error.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own copy of the assets and its own save folder, because the editor writes
// into the assets it runs on.
class LevelEditorRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        const std::string tag = std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        assets = fs::temp_directory_path() / ("ec-editor-assets-" + tag);
        data = fs::temp_directory_path() / ("ec-editor-data-" + tag);
        // Leftovers under the same name would make the copy below fail, as it does not overwrite
        // existing files.
        fs::remove_all(assets);
        fs::remove_all(data);
        fs::copy(fs::path(EC_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        app::Options o;
        o.headless = true;
        o.assetsDir = assets.string();
        o.dataDir = data.string();
        run = std::make_unique<app::GameRun>(o, std::nullopt);
        ASSERT_TRUE(run->Launch());
    }
    void TearDown() override {
        // The run has to end before its folders are deleted, since it works on files in both.
        run.reset();
        fs::remove_all(assets);
        fs::remove_all(data);
    }
    // Frames until `done` holds, at most `seconds` of game time.
    template <class F> bool Until(F done, double seconds) {
        // Counts game time at 60 steps a second, so 5.0 means at most 300 steps however long they
        // really take. The condition is tested before each step and once more after the last, so a
        // state reached by the final step still counts.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            run->Step(1.0 / 60.0);
        }
        return done();
    }
    // Finds a named child of the level currently active in the hierarchy. It returns null while
    // another scene is open, while no level is active, or when the level has no such child, so
    // tests can poll it with Until.
    static Transform* ShownElement(const std::string& name) {
        if (SceneManager::ActiveScene().buildIndex != 1) return nullptr;
        for (const auto& o : TheWorld().Objects())
            if (const auto* c = o->GetComponent<EarLevelsController>())
                for (const auto& level : c->LevelsList())
                    if (level && level->GetGameObject().ActiveInHierarchy()) return level->GetGameObject().GetTransform().Find(name);
        return nullptr;
    }

    fs::path assets, data;
    // Held by pointer so that it can be ended at a chosen moment. The last test does so early, and
    // the reset in TearDown then does nothing.
    std::unique_ptr<app::GameRun> run;
};

TEST_F(LevelEditorRun, PlayShowsTheEditWithoutSavingItOrTheProgression) {
    ASSERT_TRUE(LevelEditor::Open(8));
    const std::string file = ReadText(assets / "Ear Levels" / "Level 08.json");
    // Arguments are the element's index from 0, its angle in degrees and its depth along z. The
    // checks below fit a radius of 0.5: x = -0.5 * sin(30) = -0.25, with z = 2.2.
    LevelEditor::Document().Move(0, 30.0f, 2.2f);
    LevelEditor::Play(false);
    ASSERT_TRUE(Until([] { return ShownElement("Debris 1") != nullptr; }, 5.0));
    EXPECT_NEAR(ShownElement("Debris 1")->Position().z, 2.2f, 1e-4f);
    EXPECT_NEAR(ShownElement("Debris 1")->Position().x, -0.25f, 1e-3f);
    EXPECT_EQ(ReadText(assets / "Ear Levels" / "Level 08.json"), file);  // not saved
    EXPECT_EQ(LevelEditor::Level(), 8);
    // Still dirty: playing counts neither as saving nor as discarding the edit.
    EXPECT_TRUE(LevelEditor::Document().Dirty());
}

TEST_F(LevelEditorRun, TheBotPlaysTheLevelAndTheEditorKeepsItsState) {
    ASSERT_TRUE(LevelEditor::Open(4));
    LevelEditor::Document().Move(0, 60.0f, 1.0f);
    LevelEditor::Play(true);
    // Waiting for the level scene first matters: the next wait is for scene 0, and it could end at
    // once if the level had not opened yet.
    ASSERT_TRUE(Until([] { return SceneManager::ActiveScene().buildIndex == 1; }, 3.0));
    // Cleared by the bot, back in the Room; the saved level did not move.
    ASSERT_TRUE(Until([] { return SceneManager::ActiveScene().buildIndex == 0; }, 90.0));
    EXPECT_EQ(LevelEditor::Level(), 4);
    EXPECT_NEAR(LevelEditor::Document().Angle(0), 60.0f, 0.01f);
    EXPECT_TRUE(LevelEditor::Document().CanUndo());
    // Nothing of the play reached the file: no level, no hint seen, no patient.
    fw::SaveManager::Flush();
    platform::SaveStore file(data / "save.db", platform::SaveAccess::ReadOnly);
    for (std::string_view key : {game::SaveKeys::LoadLevelIndex, game::SaveKeys::UILevelIndex, game::SaveKeys::DeltaLevel,
                                 game::SaveKeys::CharacterIndexToSpawn, game::HintSaveKeys::BrushHintShown,
                                 game::HintSaveKeys::LaserHintShown})
        EXPECT_FALSE(file.Exists(key)) << key;
}

TEST_F(LevelEditorRun, SaveWritesTheEditedLinesOnly) {
    ASSERT_TRUE(LevelEditor::Open(3));
    const std::string before = ReadText(assets / "Ear Levels" / "Level 03.json");
    // Index 2 is "Debris 3". At -90 degrees and radius 0.5, x = -0.5 * sin(-90) = 0.5, which is
    // the position expected in the saved line.
    LevelEditor::Document().Move(2, -90.0f, 1.75f);
    ASSERT_TRUE(LevelEditor::Save());
    const std::string after = ReadText(assets / "Ear Levels" / "Level 03.json");
    EXPECT_FALSE(LevelEditor::Document().Dirty());
    std::istringstream a(before), b(after);
    std::string la, lb;
    int changed = 0, lines = 0;
    while (std::getline(a, la) && std::getline(b, lb)) {
        ++lines;
        changed += la != lb;
        // Compared as exact text, so indentation, number format and the trailing comma have to
        // survive the save too.
        if (la != lb) { EXPECT_EQ(lb, R"(    {"template": "Ear/Elements/Debris", "name": "Debris 3", "position": [0.5, 0.0, 1.75], "rotation": [0, 0, 90]},)"); }
    }
    EXPECT_EQ(changed, 1);
    // Compares what follows the last line break, which getline cannot show: a final newline that
    // was added or lost would change the count.
    EXPECT_EQ(before.size() - before.find_last_of('\n'), after.size() - after.find_last_of('\n'));
}

TEST_F(LevelEditorRun, ALevelIncludedFromOutsideTheAssetsIsNeitherReadNorWritten) {
    // A sibling of the assets folder. The second path below climbs out of "Ear Levels" and then
    // out of the assets to reach it, while the first is absolute.
    const fs::path outside = assets.string() + "-outside";
    fs::create_directories(outside);
    fs::copy_file(assets / "Ear Levels" / "Level 01.json", outside / "Level 01.json");
    const std::string original = ReadText(outside / "Level 01.json");
    for (const std::string& path : std::vector<std::string>{(outside / "Level 01").string(), "Ear Levels/../../" + outside.filename().string() + "/Level 01"}) {
        std::string scene = ReadText(assets / "scenes" / "Ear Scene.json");
        const std::string include = R"("template": "Ear Levels/Level 01")";
        // If the include text were not in the scene, find would give npos and replace would throw,
        // so the test cannot go on with an unchanged scene.
        scene.replace(scene.find(include), include.size(), R"("template": ")" + path + "\"");
        // Swaps the scene in memory only. The file keeps its text, so each pass starts from the
        // original. The last parse argument allows comments in the JSON.
        Resources::Replace("scenes/Ear Scene", std::make_shared<const nlohmann::json>(nlohmann::json::parse(scene, nullptr, true, true)));
        EXPECT_FALSE(LevelEditor::Open(1)) << path;
        // The message has to name the scene file, the level and the path as written, so that the
        // include can be found and corrected.
        EXPECT_NE(LevelEditor::Status().find(Resources::FileOf("scenes/Ear Scene") + ": level 1 includes '" + path +
                                             "', which leads outside the assets folder"),
                  std::string::npos)
            << LevelEditor::Status();
        EXPECT_NE(LevelEditor::Level(), 1);
        // After a refused open there is nothing that may be saved.
        EXPECT_FALSE(LevelEditor::Save());
    }
    EXPECT_EQ(ReadText(outside / "Level 01.json"), original);

    // Nor through a symlink left where the save writes its part file.
    fs::create_symlink(outside / "Level 01.json", assets / "Ear Levels" / "Level 03.json.tmp");
    // Drops the altered scene put in by Replace, so the next Open reads the real one from disk.
    Resources::ClearCache();
    ASSERT_TRUE(LevelEditor::Open(3));
    LevelEditor::Document().Move(2, -90.0f, 1.75f);
    ASSERT_TRUE(LevelEditor::Save());
    // Had the save followed the link, this file would now hold level 3's text.
    EXPECT_EQ(ReadText(outside / "Level 01.json"), original);
    EXPECT_FALSE(fs::is_symlink(assets / "Ear Levels" / "Level 03.json"));
    // TearDown knows only the assets and data folders, so this one is removed here.
    fs::remove_all(outside);
}

TEST_F(LevelEditorRun, ANewLevelFromACopyIsTheNextLevelOfTheEarScene) {
    ASSERT_TRUE(LevelEditor::Open(25));
    // Leaves an unsaved edit in the document that the new level is made from.
    LevelEditor::Document().Delete(0);
    std::string error;
    ASSERT_TRUE(LevelEditor::NewLevelFromCopy(&error)) << error;
    EXPECT_EQ(LevelEditor::Level(), 26);
    ASSERT_TRUE(fs::exists(assets / "Ear Levels" / "Level 26.json"));
    EXPECT_NE(ReadText(assets / "Ear Levels" / "Level 26.json").find("\"name\": \"Level 26\""), std::string::npos);
    // Level 25 was the last entry, so its line now needs the comma that separates it from the new
    // one.
    EXPECT_NE(ReadText(assets / "scenes" / "Ear Scene.json")
                  .find(R"({"template": "Ear Levels/Level 25", "name": "Level 25", "active": false, "deferChildren": true},)"),
              std::string::npos);
    // The editor's run is ended before the check starts. The new level reaches the check only
    // through the files in the assets folder.
    run->Shutdown();
    run.reset();

    // The whole check sees it, played and passing, as the 26th level.
    app::Options o;
    o.assetsDir = assets.string();
    int count = 0;
    // CheckLevel reports the number of levels through its last argument: 26 shows that the scene
    // lists the new one.
    const app::LevelCheckRow row = app::CheckLevel(o, 26, count);
    EXPECT_EQ(count, 26);
    EXPECT_TRUE(row.Passed()) << app::FormatLevelRow(row);
}

}  // namespace
}  // namespace ec::game
