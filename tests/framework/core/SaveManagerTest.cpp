// SaveManager over a real file: the key tables and their defaults on a fresh
// install, values across a reopen, Delete/DeleteAll, loads of the wrong type,
// the trace lines, and the memory fallback without an open store.
#include <string>
#include <variant>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "framework/core/SharedTypes.h"
#include "game/core/GameTypes.h"
#include "game/core/SaveKeys.h"
#include "tests/platform/save/SaveTestSupport.h"

namespace ec::fw {
namespace {

using game::InstrumentType;
using game::SaveKeys;
using testing_support::ErrorLog;
using testing_support::TempFolder;

// Opens a store in a folder of its own for each test. Resetting the run before opening keeps
// values and state of an earlier test out.
class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        SaveManager::Open(dir.path);
    }
    // Runs before dir is destroyed, so the store is gone by the time its folder object is.
    void TearDown() override { RunState::Reset(); }
    // Closes and opens on the same folder, so what is loaded afterwards has to come from the file.
    void Reopen() {
        SaveManager::Close();
        SaveManager::Open(dir.path);
    }
    TempFolder dir;
};

using AnyValue = std::variant<bool, int, float, double, InstrumentType>;

// Ties a key constant to the literal text expected in the save file and to a default. The
// variant's alternative matters as much as its value, because it selects the type used for Save
// and Load.
struct KeyCase {
    std::string_view constant;
    const char* text;
    AnyValue defaultValue;
};

// Every key as the save file knows it, with the default its reader passes.
// A renamed constant would lose every player's value: the texts are pinned.
const std::string kUpgrade = "speed";
// The literals fix the types: 0 is an int, 0.0f a float and 63.9e9 a double.
// KeyTextsAndFreshInstallDefaults reads entry 17 by position, so a row inserted above
// UpgradePrefix shifts it.
const std::vector<KeyCase> kKeys = {
    {SaveKeys::LoadLevelIndex, "LLI", 0},
    {SaveKeys::UILevelIndex, "ULI", 1},
    {SaveKeys::MaxLevelDone, "MLD", false},
    {SaveKeys::NextToOpenInstrumentType, "NTOIT", InstrumentType::Laser},
    {SaveKeys::NextInstrumentIndex, "NII", 0},
    {SaveKeys::NextInstrumentOrderIndex, "NIOI", 0},
    {SaveKeys::AllInstrumentOpen, "AIO", false},
    {SaveKeys::DeltaLevel, "DL", 0},
    {SaveKeys::CharacterIndexToSpawn, "CITS", 0},
    {FenworkSaveKeys::Score, "TMP_S", 0},
    {FenworkSaveKeys::Highscore, "TMP_H", 0},
    {FenworkSaveKeys::IsMuted, "TMP_M", false},
    {FenworkSaveKeys::IsVibrationOn, "TMP_V", true},
    {FenworkSaveKeys::CurrencyAmount, "TMP_CA", 0.0f},
    {FenworkSaveKeys::CurrentRankIndex, "TMP_CRI", 0},
    {FenworkSaveKeys::CurrentRankPoints, "TMP_CRP", 0},
    {FenworkSaveKeys::LastTimeOnline, "TMP_LTO", 63.9e9},
    {FenworkSaveKeys::UpgradePrefix, "TMP_UP_", 0},
    {FenworkSaveKeys::UpgradeLockedStatePrefix, "TMP_UPLS_", true},
    {FenworkSaveKeys::LastStoreReviewDisplayTime, "TMP_LSRDT", 0},
};

// The key as stored: the prefixes are joined with the upgrade's key.
std::string StoredKey(const KeyCase& k) {
    std::string key(k.constant);
    // A trailing underscore marks a prefix: TMP_UP_ becomes TMP_UP_speed, while LLI is used as it
    // is. A complete key that ended in an underscore would be extended too.
    if (key.ends_with('_')) key += kUpgrade;
    return key;
}

AnyValue LoadAs(const std::string& key, const AnyValue& like) {
    // The visitor turns the variant back into a plain type, so Load is called with that type and
    // its default. The result is wrapped again, and comparing two variants compares the
    // alternative as well as the value.
    return std::visit([&](auto d) -> AnyValue { return SaveManager::Load(key, d); }, like);
}

void SaveAs(const std::string& key, const AnyValue& value) {
    // The alternative held decides which type is written, so an int 3 and a float 3 are different
    // saves here.
    std::visit([&](auto v) { SaveManager::Save(key, v); }, value);
}

// A value of the same type that differs, to pass as the default.
AnyValue Different(const AnyValue& value) {
    // Gives 4 for 3, 13.25 for 12.25f, false for true and None for Hook. With such a default, a
    // Load that finds nothing can't look like one that returned the saved value.
    return std::visit(
        [](auto v) -> AnyValue {
            using T = decltype(v);
            if constexpr (std::is_same_v<T, bool>) return !v;
            else if constexpr (std::is_same_v<T, InstrumentType>) return v == InstrumentType::None ? InstrumentType::Brush : InstrumentType::None;
            else return static_cast<T>(v + 1);
        },
        value);
}

void ExpectAllDefaults(const char* when) {
    for (const auto& k : kKeys) {
        // Exists is asked as well, since a stored value equal to the default would pass the Load
        // check alone.
        EXPECT_FALSE(SaveManager::Exists(StoredKey(k))) << when << " " << k.text;
        EXPECT_EQ(LoadAs(StoredKey(k), k.defaultValue), k.defaultValue) << when << " " << k.text;
    }
}

TEST_F(SaveManagerTest, KeyTextsAndFreshInstallDefaults) {
    // Compares the constants with the pinned texts, before the prefixes are joined with an upgrade
    // key.
    for (const auto& k : kKeys) EXPECT_EQ(k.constant, k.text);
    EXPECT_EQ(StoredKey(kKeys[17]), "TMP_UP_speed");
    EXPECT_TRUE(SaveManager::IsPersistent());
    ExpectAllDefaults("fresh");
}

TEST_F(SaveManagerTest, SavedValuesComeBackInTheRunAndAfterReopen) {
    const std::vector<std::pair<std::string, AnyValue>> values = {
        {"LLI", 3}, {"MLD", true}, {"NTOIT", InstrumentType::Hook}, {"TMP_CA", 12.25f}, {"TMP_LTO", 63871234567.125},
        {"TMP_UP_speed", 2}, {"TMP_V", false},
    };
    for (const auto& [key, value] : values) {
        SaveAs(key, value);
        // Reads back before any Close, so a saved value has to be visible immediately in the same
        // run.
        EXPECT_EQ(LoadAs(key, Different(value)), value) << key;  // at once
    }
    Reopen();
    for (const auto& [key, value] : values) EXPECT_EQ(LoadAs(key, value), value) << key;
    // The last of several saves wins.
    SaveManager::Save("LLI", 4);
    SaveManager::Save("LLI", 5);
    EXPECT_EQ(SaveManager::Load("LLI", 0), 5);
}

TEST_F(SaveManagerTest, DeleteAndDeleteAllBringBackTheDefaults) {
    const double now = 63900000000.0;
    SaveManager::Save<double>(FenworkSaveKeys::LastTimeOnline, 1.0);
    SaveManager::Save<int>(SaveKeys::DeltaLevel, 2);
    SaveManager::Delete(FenworkSaveKeys::LastTimeOnline);
    // The saved 1.0 is gone and the caller's own default comes back.
    EXPECT_EQ(SaveManager::Load<double>(FenworkSaveKeys::LastTimeOnline, now), now);
    // Deleting one key leaves the others alone.
    EXPECT_EQ(SaveManager::Load<int>(SaveKeys::DeltaLevel, 0), 2);

    // Stores each key with its own default, so for these it is Exists that proves the deletion.
    // ULI is then set to 7, against a default of 1, so that its value gives a leftover away too.
    for (const auto& k : kKeys) SaveAs(StoredKey(k), k.defaultValue);
    SaveManager::Save("ULI", 7);
    SaveManager::DeleteAll();
    ExpectAllDefaults("after DeleteAll");
    // Checks that the deletion reached the file and not just the values in memory.
    Reopen();
    ExpectAllDefaults("after DeleteAll and reopen");
}

TEST_F(SaveManagerTest, LoadOfAnotherTypeGivesTheDefaultAndOneError) {
    struct Case {
        AnyValue saved, loadedAs;
        const char* savedName;
        const char* loadedName;
    };
    // Types have to match exactly. Even int to float and float to double, which C++ would convert
    // silently, count as a mismatch.
    const Case cases[] = {
        {3, 0.5f, "int", "float"},
        {InstrumentType::Hook, 9, "enum", "int"},
        {true, InstrumentType::Brush, "bool", "enum"},
        {1.5f, 2.5, "float", "double"},
        {7, true, "int", "bool"},
    };
    ErrorLog log;
    for (const auto& c : cases) {
        // Starts each case with no errors, so the count of one below belongs to this load.
        log.Clear();
        // All cases use the same key, so each save replaces a value of another type.
        SaveAs("key", c.saved);
        EXPECT_EQ(LoadAs("key", c.loadedAs), c.loadedAs) << c.savedName << " as " << c.loadedName;
        const auto errors = log.Errors();
        // Must stop the test on failure, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << c.savedName << " as " << c.loadedName;
        for (const char* part : {"\"key\"", c.savedName, c.loadedName})
            EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
        EXPECT_TRUE(SaveManager::Exists("key"));  // the value stays for a reader of the right type
    }
}

TEST_F(SaveManagerTest, AnEnumerationNumberOutsideTheEnumerationGivesTheDefault) {
    ErrorLog log;
    // Tries 5, the number just past the last instrument, one further away and a negative one. The
    // save itself goes through, and the check happens on loading.
    for (int outside : {5, 9, -1}) {
        SaveManager::Save("NTOIT", static_cast<InstrumentType>(outside));
        EXPECT_EQ(SaveManager::Load("NTOIT", InstrumentType::Brush), InstrumentType::Brush) << outside;
    }
    // One error for each of the three loads.
    EXPECT_EQ(log.Errors().size(), 3u);
    SaveManager::Save("NTOIT", static_cast<InstrumentType>(4));  // the last one, Laser
    EXPECT_EQ(SaveManager::Load("NTOIT", InstrumentType::Brush), InstrumentType::Laser);
    // Still three: the valid load of Laser logged nothing.
    EXPECT_EQ(log.Errors().size(), 3u);
    // Each enumeration is checked against its own values: 5 is a GameState, no InstrumentType.
    SaveManager::Save("state", fw::GameState::LevelFailed);
    EXPECT_EQ(SaveManager::Load("state", fw::GameState::None), fw::GameState::LevelFailed);
    EXPECT_EQ(SaveManager::Load("state", InstrumentType::Brush), InstrumentType::Brush);
    // The GameState load added no error, the InstrumentType load of the same key added the fourth.
    EXPECT_EQ(log.Errors().size(), 4u);
}

TEST_F(SaveManagerTest, WritesAreTracedWithTypedValues) {
    ErrorLog log;  // turns capture on
    SaveManager::Save("NTOIT", InstrumentType::Laser);
    SaveManager::Save("TMP_V", false);
    SaveManager::Save("TMP_CA", 2.5f);
    SaveManager::Save("LLI", 3);
    SaveManager::Load("LLI", 0);  // reads are not traced
    SaveManager::Delete("TMP_LTO");
    SaveManager::DeleteAll();
    std::vector<nlohmann::json> lines;
    for (auto line : trace::Captured())
        if (line["kind"] == "save") {
            // Frame and time depend on the run and kind is the same for these lines, so they are
            // removed to allow an exact comparison. The loop variable is a copy, so the capture
            // stays as it was.
            line.erase("frame");
            line.erase("time");
            line.erase("kind");
            lines.push_back(line);
        }
    // Enumerations are traced by name and other values with their JSON type. 2.5f is exact in
    // binary, so it equals the double 2.5. The delete is traced although TMP_LTO was never saved,
    // and deleteAll carries no key.
    const std::vector<nlohmann::json> expected = {
        {{"op", "save"}, {"key", "NTOIT"}, {"value", "Laser"}},
        {{"op", "save"}, {"key", "TMP_V"}, {"value", false}},
        {{"op", "save"}, {"key", "TMP_CA"}, {"value", 2.5}},
        {{"op", "save"}, {"key", "LLI"}, {"value", 3}},
        {{"op", "delete"}, {"key", "TMP_LTO"}},
        {{"op", "deleteAll"}},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(SaveManagerTest, ThrowingTheRunAwayStillWritesTheFile) {
    SaveManager::Save("CITS", 2);
    RunState::Reset();  // no Close: the store drains as the run goes
    // The same folder is opened in a new run, so the 2 below can only come from the file; the
    // default is 0.
    SaveManager::Open(dir.path);
    EXPECT_EQ(SaveManager::Load("CITS", 0), 2);
}

// Uses no fixture, because SaveManagerTest would open a store.
TEST(SaveManagerMemoryTest, WithoutAnOpenStoreValuesLastForTheRun) {
    RunState::Reset();
    ErrorLog log;
    SaveManager::Save("ULI", 4);
    EXPECT_EQ(SaveManager::Load("ULI", 1), 4);
    EXPECT_FALSE(SaveManager::IsPersistent());
    RunState::Reset();
    // The 4 is gone with the old run, so the default of 1 is returned.
    EXPECT_EQ(SaveManager::Load("ULI", 1), 1);  // a new run starts empty
    // Working without a store is a normal mode and logs no error.
    EXPECT_TRUE(log.Errors().empty());
    RunState::Reset();
}

}  // namespace
}  // namespace ec::fw
