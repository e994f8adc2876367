// A save file written by an earlier build loads unchanged: the rows below are
// what the game writes today (key, kind tag, value in save_values, kind 5 for
// an enumeration's number), put into the file with SQLite itself, so that a
// renamed key, a renumbered kind or an instrument saved another way fails here.
#include <map>
#include <string>
#include <utility>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include "framework/core/SaveManager.h"
#include "framework/vibration/VibrationManager.h"
#include "game/progression/EarLevelManager.h"
#include "game/progression/InstrumentsManager.h"
#include "tests/platform/save/SaveTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {
using fw::SaveManager;

// kind: 1 bool, 2 int, 5 enumeration.
constexpr const char* kTodaysFile =
    "CREATE TABLE save_values (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
    "INSERT INTO save_values VALUES"
    " ('LLI', 2, 5), ('ULI', 2, 6), ('MLD', 1, 0),"
    " ('NTOIT', 5, 2), ('NII', 2, 1), ('NIOI', 2, 1), ('AIO', 1, 0), ('DL', 2, 2),"
    " ('TMP_V', 1, 0);";

void Exec(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::map<std::string, std::pair<int, int>> Rows(const std::filesystem::path& file) {
    std::map<std::string, std::pair<int, int>> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, value FROM save_values", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = {sqlite3_column_int(s, 1),
                                                                          sqlite3_column_int(s, 2)};
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

class SaveFileFormat : public test::EngineFixture {
protected:
    void TearDown() override {
        SaveManager::Close();
        EngineFixture::TearDown();
    }
    testing_support::TempFolder dir;
};

TEST_F(SaveFileFormat, TodaysFileLoadsIntoTheProgressionAndIsWrittenBackTheSameWay) {
    const auto file = dir.path / SaveManager::FileName;
    Exec(file, kTodaysFile);
    SaveManager::Open(dir.path);
    fw::VibrationManager::Initialize();
    InstrumentsManager::Initialize();
    EarLevelManager::Initialize();

    EXPECT_EQ(EarLevelManager::LoadLevelIndex(), 5);
    EXPECT_EQ(EarLevelManager::UILevelIndex(), 6);
    EXPECT_FALSE(EarLevelManager::MaxLevelDone());
    EXPECT_EQ(InstrumentsManager::NextToOpenInstrumentType(), InstrumentType::Hook);
    EXPECT_EQ(InstrumentsManager::NextInstrumentIndex(), 1);
    EXPECT_EQ(InstrumentsManager::DeltaLevel(), 2);
    EXPECT_FALSE(InstrumentsManager::AllInstrumentOpen());
    EXPECT_FALSE(fw::VibrationManager::CanVibrate());

    InstrumentsManager::OpenNextInstrument();  // the hook opens: the tweezers are next
    SaveManager::Flush();
    const auto rows = Rows(file);
    EXPECT_EQ(rows.at("NTOIT"), std::make_pair(5, static_cast<int>(InstrumentType::Tweezers)));
    EXPECT_EQ(rows.at("NIOI"), std::make_pair(2, 2));
    EXPECT_EQ(rows.at("DL"), std::make_pair(2, 0));
    EXPECT_EQ(rows.at("LLI"), std::make_pair(2, 5));
}

}  // namespace
}  // namespace ec::game
