/*
 * Drives a level from the registration of its ear elements to a win or a failure, and checks the
 * events, the saved indices and the unlock count that result. A level runs in a fixed order:
 * AddElementsTypes gives the counts, AllElementSpawned starts the first turn, and
 * EarElementCollected uses the counts up until the last turn ends in a win. The managers are
 * static and read the save in Initialize, so a test that needs another starting state saves it and
 * initializes again. A recorder listening to the published events keeps them in order for
 * comparison.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "catalogs/ResourceCatalog.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/PubSubManager.h"
#include "framework/core/SaveManager.h"
#include "framework/core/events/FrameworkEvents.h"
#include "game/core/SaveKeys.h"
#include "game/core/events/EarEvents.h"
#include "game/progression/EarLevelManager.h"
#include "game/progression/InstrumentsManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {
using fw::PubSubManager;
using fw::SaveManager;

// Records the progression's publishes with the turn state at that moment.
struct Recorder {
    // One flat list in publishing order, so a single comparison checks which events came, their
    // order and the state they were sent in.
    std::vector<std::string> seen;
    // The instrument is read while the event is being published, so the text shows whether the
    // turn had already moved on. "done:Brush" means Brush was still current when its turn was
    // reported done.
    void Done() { seen.push_back("done:" + std::string(NameOf(EarLevelManager::CurrentInstrumentType()))); }
    void Next() { seen.push_back("next:" + std::string(NameOf(EarLevelManager::CurrentInstrumentType()))); }
    // The level is the UI index the event carries. A win is published after the index has gone up,
    // so winning level 1 gives "win:2", while a failure at 7 gives "lose:7".
    void Complete(fw::LevelCompleteEvent e) { seen.push_back((e.Success ? "win:" : "lose:") + std::to_string(e.Level)); }
    void LevelDone() { seen.push_back("levelDone"); }
    void LevelFailed() { seen.push_back("levelFailed"); }
};

class Progression : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Launch();
    }
    // Listeners are bound to the fixture's own recorder and registered after both managers have
    // started, so the list begins with what the test itself sets off.
    void Launch() {
        InstrumentsManager::Initialize();
        EarLevelManager::Initialize();
        PubSubManager::RegisterListener<UIInstrumentDoneEvent>(Callable<void()>::Bind<&Recorder::Done>(&rec));
        PubSubManager::RegisterListener<ActivateNextInstrumentEvent>(Callable<void()>::Bind<&Recorder::Next>(&rec));
        PubSubManager::RegisterListener<fw::LevelCompleteEvent>(
            Callable<void(fw::LevelCompleteEvent)>::Bind<&Recorder::Complete>(&rec));
        PubSubManager::RegisterListener<EarLevelDoneEvent>(Callable<void()>::Bind<&Recorder::LevelDone>(&rec));
        PubSubManager::RegisterListener<EarLevelFailedEvent>(Callable<void()>::Bind<&Recorder::LevelFailed>(&rec));
    }
    Recorder rec;
};

// The load index counts from 0 and the UI index from 1, so both name the first level here.
// LevelDone is true before anything has been played.
TEST_F(Progression, FreshLaunchDefaults) {
    EXPECT_EQ(EarLevelManager::LoadLevelIndex(), 0);
    EXPECT_EQ(EarLevelManager::UILevelIndex(), 1);
    EXPECT_FALSE(EarLevelManager::MaxLevelDone());
    EXPECT_FALSE(EarLevelManager::BackFromGameLevel());
    EXPECT_TRUE(EarLevelManager::LevelDone());
}

TEST_F(Progression, TurnsFollowTheInstrumentOrderAndCompleteTheLevel) {
    EarLevelManager::AddElementsTypes(EarElementType::Debris, 2);
    EarLevelManager::AddElementsTypes(EarElementType::Pimple, 1);
    EarLevelManager::AllElementSpawned();
    EXPECT_EQ(EarLevelManager::InstrumentTypesForLevel(), (std::vector<InstrumentType>{InstrumentType::Brush, InstrumentType::Laser}));
    EXPECT_EQ(EarLevelManager::CurrentEarElementTypeForInstr(), EarElementType::Debris);
    // The Brush turn covers both Debris pieces, so only the second call moves the turn on to the
    // Laser.
    EarLevelManager::EarElementCollected(EarElementType::Debris);
    EarLevelManager::EarElementCollected(EarElementType::Debris);
    EXPECT_EQ(EarLevelManager::CurrentInstrumentType(), InstrumentType::Laser);
    EXPECT_EQ(EarLevelManager::CurrentEarElementTypeForInstr(), EarElementType::Pimple);
    EarLevelManager::EarElementCollected(EarElementType::Pimple);
    // AllElementSpawned gives the first two entries, with None because no instrument was current
    // yet. The second Debris gives the next two, and the Pimple gives the last three.
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"done:None", "next:Brush", "done:Brush", "next:Laser", "done:Laser",
                                                  "win:2", "levelDone"}));
    EXPECT_EQ(EarLevelManager::LoadLevelIndex(), 1);
    EXPECT_EQ(SaveManager::Load<int>(SaveKeys::UILevelIndex, 0), 2);
    EXPECT_EQ(InstrumentsManager::DeltaLevel(), 1);
    EXPECT_EQ(EarLevelManager::CurrentInstrumentType(), InstrumentType::None);
    EXPECT_TRUE(EarLevelManager::BackFromGameLevel());
}

// Hair is registered before Wax, yet the Hook that takes Wax comes before the Tweezers.
TEST_F(Progression, RegistrationOrderDoesNotMatter) {
    EarLevelManager::AddElementsTypes(EarElementType::Hair, 1);
    EarLevelManager::AddElementsTypes(EarElementType::Wax, 1);
    EarLevelManager::AllElementSpawned();
    EXPECT_EQ(EarLevelManager::InstrumentTypesForLevel(), (std::vector<InstrumentType>{InstrumentType::Hook, InstrumentType::Tweezers}));
}

// With nothing to collect, the opening "done:None" leads straight to the win and no "next" is
// published.
TEST_F(Progression, EmptyLevelCompletesAtOnce) {
    EarLevelManager::AllElementSpawned();
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"done:None", "win:2", "levelDone"}));
}

TEST_F(Progression, AKindWithoutAnInstrumentIsAnErrorNamingTheTargetsFile) {
    WriteAssetText("InstrumentEarElementTargetsData", R"({"name": "InstrumentEarElementTargetsData",
        "instrumentEarElementTargets": [{"InstrumentType": "Brush", "EarElementType": "Debris"}]})");
    auto& targets = catalogs::ResourceCatalog::InstrumentEarElementTargetsData();
    // The catalog keeps what it has loaded, so it must be unloaded for the mapping written above
    // to be read, and the manager initialized again to take it over.
    targets.Unload();
    InstrumentsManager::Initialize();
    EarLevelManager::AddElementsTypes(EarElementType::Debris, 1);
    EarLevelManager::AddElementsTypes(EarElementType::Wax, 1);
    EarLevelManager::AllElementSpawned();
    EarLevelManager::EarElementCollected(EarElementType::Debris);
    std::vector<std::string> errors;
    for (auto& l : trace::Captured())
        if (l["kind"] == "log" && l["level"] == "error") errors.push_back(l["message"]);
    // Wax is the only kind missing from the mapping, and it must be reported once, even though the
    // level is played on after the spawn.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "the level has an element kind without an instrument (Wax, in " +
                             Resources::FileOf("InstrumentEarElementTargetsData") + "); it cannot be cleaned");
    targets.Unload();  // the shipped one for later tests
}

TEST_F(Progression, FailingChangesNoIndexAndCountsNoUnlock) {
    SaveManager::Save<int>(SaveKeys::UILevelIndex, 7);
    SaveManager::Save<int>(SaveKeys::LoadLevelIndex, 6);
    EarLevelManager::Initialize();
    EarLevelManager::AddElementsTypes(EarElementType::Pimple, 1);
    EarLevelManager::AllElementSpawned();
    // Drops the entries of the turn that just started, so that only what the failure publishes is
    // compared.
    rec.seen.clear();
    EarLevelManager::LevelFailed();
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"lose:7", "levelFailed"}));
    EXPECT_FALSE(EarLevelManager::LevelDone());
    EXPECT_EQ(EarLevelManager::LoadLevelIndex(), 6);
    EXPECT_EQ(SaveManager::Load<int>(SaveKeys::UILevelIndex, 0), 7);
    EXPECT_EQ(InstrumentsManager::DeltaLevel(), 0);
}

TEST_F(Progression, AfterTheLastLevelLevelsAreDrawnAtRandomButNeverTheLast) {
    SaveManager::Save<int>(SaveKeys::LoadLevelIndex, 24);
    SaveManager::Save<int>(SaveKeys::UILevelIndex, 25);
    EarLevelManager::Initialize();
    // A level without elements is won at once, which makes this the shortest way to finish the
    // last level, index 24.
    EarLevelManager::AllElementSpawned();
    EXPECT_TRUE(SaveManager::Load<bool>(SaveKeys::MaxLevelDone, false));
    EXPECT_EQ(SaveManager::Load<int>(SaveKeys::UILevelIndex, 0), 26);
    EXPECT_EQ(rec.seen.back(), "levelDone");
    EXPECT_EQ(rec.seen[rec.seen.size() - 2], "win:26");
    // Each pass checks one index and then wins an empty level to draw the next. If index 24 could
    // come up in an even draw from 25, all 200 checks would miss it with a chance of (24/25)^200,
    // about 0.03 %.
    for (int i = 0; i < 200; ++i) {
        const int index = EarLevelManager::LoadLevelIndex();
        EXPECT_GE(index, 0);
        EXPECT_LE(index, 23);
        EarLevelManager::AllElementSpawned();
    }
}

// The last level has index 24, so 99 names none and falls back to 0.
TEST_F(Progression, ASavedIndexOutsideTheLevelsStartsAtTheFirst) {
    SaveManager::Save<int>(SaveKeys::LoadLevelIndex, 99);
    EarLevelManager::Initialize();
    EXPECT_EQ(EarLevelManager::LoadLevelIndex(), 0);
}

}  // namespace
}  // namespace ec::game
