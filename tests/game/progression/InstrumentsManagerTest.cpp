/*
 * Checks the track on which instruments are unlocked one after another: Laser, Hook and Tweezers,
 * with spans of 3, 4 and 12 levels. LevelIncrement fills the current span and OpenNextInstrument
 * moves one step on and empties it, each saving its result. The step is saved in three values that
 * must agree, and Initialize reads them back, logging and repairing a combination that cannot be
 * true. Since the manager is static, a test that writes to the save must call Initialize again
 * before it looks.
 */
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "framework/core/SaveManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/InstrumentsManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {
using fw::SaveManager;

class Instruments : public test::EngineFixture {
protected:
    // The manager starts after the engine fixture is set up, so each test begins with the state of
    // a fresh save.
    void SetUp() override {
        EngineFixture::SetUp();
        InstrumentsManager::Initialize();
    }
};

// Both directions are checked for each pair, and None maps to None, so a lookup without an
// instrument or a kind gives None back.
TEST_F(Instruments, MapsEachInstrumentToItsKind) {
    const std::pair<InstrumentType, EarElementType> pairs[] = {{InstrumentType::Brush, EarElementType::Debris},
                                                               {InstrumentType::Hook, EarElementType::Wax},
                                                               {InstrumentType::Tweezers, EarElementType::Hair},
                                                               {InstrumentType::Laser, EarElementType::Pimple},
                                                               {InstrumentType::None, EarElementType::None}};
    for (auto [i, e] : pairs) {
        EXPECT_EQ(InstrumentsManager::GetInstrumentTypeByElement(e), i);
        EXPECT_EQ(InstrumentsManager::GetEarElementTypeByInstrument(i), e);
    }
}

TEST_F(Instruments, FreshStartCountsTowardsTheLaser) {
    EXPECT_EQ(InstrumentsManager::NextToOpenInstrumentType(), InstrumentType::Laser);
    EXPECT_EQ(InstrumentsManager::MaxLevelNextInstrument(), 3);
    EXPECT_EQ(InstrumentsManager::GetNexInstrumentPercent(), 0.0f);
    InstrumentsManager::LevelIncrement();
    // One level of three is 33.33 percent, which has no exact float value and needs the tolerance.
    // The 0 and 100 around it are compared exactly.
    EXPECT_NEAR(InstrumentsManager::GetNexInstrumentPercent(), 100.0f / 3.0f, 1e-4f);
    InstrumentsManager::LevelIncrement();
    InstrumentsManager::LevelIncrement();
    EXPECT_EQ(InstrumentsManager::GetNexInstrumentPercent(), 100.0f);
    // A full span keeps its count of 3, because only the unlock sets it back to 0. The fallback -1
    // would show a value that was never saved.
    EXPECT_EQ(SaveManager::Load<int>(SaveKeys::DeltaLevel, -1), 3);
}

TEST_F(Instruments, UnlocksInOrderThenStops) {
    InstrumentsManager::LevelIncrement();
    // The unlock does not wait for a full span: one level of three has been counted, and that part
    // is dropped rather than carried over to the Hook.
    InstrumentsManager::OpenNextInstrument();
    EXPECT_EQ(InstrumentsManager::NextToOpenInstrumentType(), InstrumentType::Hook);
    EXPECT_EQ(InstrumentsManager::NextInstrumentIndex(), 1);
    EXPECT_EQ(InstrumentsManager::MaxLevelNextInstrument(), 4);
    EXPECT_EQ(SaveManager::Load<int>(SaveKeys::DeltaLevel, -1), 0);
    EXPECT_EQ(SaveManager::Load<InstrumentType>(SaveKeys::NextToOpenInstrumentType, InstrumentType::None), InstrumentType::Hook);
    EXPECT_EQ(SaveManager::Load<int>(SaveKeys::NextInstrumentIndex, -1), 1);
    EXPECT_EQ(SaveManager::Load<int>(SaveKeys::NextInstrumentOrderIndex, -1), 1);
    InstrumentsManager::OpenNextInstrument();
    EXPECT_EQ(InstrumentsManager::MaxLevelNextInstrument(), 12);
    // At the last step there is nowhere to move, so the flag is set while the instrument stays
    // Tweezers and the index stays 2.
    InstrumentsManager::OpenNextInstrument();
    EXPECT_TRUE(InstrumentsManager::AllInstrumentOpen());
    EXPECT_TRUE(SaveManager::Load<bool>(SaveKeys::AllInstrumentOpen, false));
    EXPECT_EQ(SaveManager::Load<InstrumentType>(SaveKeys::NextToOpenInstrumentType, InstrumentType::None), InstrumentType::Tweezers);
    // With everything open, another level and another unlock must leave the count at 0 and the
    // index where it was.
    InstrumentsManager::LevelIncrement();
    InstrumentsManager::OpenNextInstrument();
    EXPECT_EQ(InstrumentsManager::DeltaLevel(), 0);
    EXPECT_EQ(SaveManager::Load<int>(SaveKeys::NextInstrumentIndex, -1), 2);
}

TEST_F(Instruments, ANegativeSavedLevelCountStartsTheSpanAgain) {
    SaveManager::Save<int>(SaveKeys::DeltaLevel, -5);
    // Clears the counts so that the one error expected below can only come from the Initialize
    // that follows.
    log::ResetCounts();
    InstrumentsManager::Initialize();
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    EXPECT_EQ(InstrumentsManager::GetNexInstrumentPercent(), 0.0f);
}

// Two of the Hook's four levels are saved as done, so the restart must show 2 / 4 = 50 percent and
// not begin the span again.
TEST_F(Instruments, RestartResumesAPartlyFilledSpan) {
    SaveManager::Save<int>(SaveKeys::NextInstrumentIndex, 1);
    SaveManager::Save<int>(SaveKeys::NextInstrumentOrderIndex, 1);
    SaveManager::Save<InstrumentType>(SaveKeys::NextToOpenInstrumentType, InstrumentType::Hook);
    SaveManager::Save<int>(SaveKeys::DeltaLevel, 2);
    InstrumentsManager::Initialize();
    EXPECT_EQ(InstrumentsManager::MaxLevelNextInstrument(), 4);
    EXPECT_EQ(InstrumentsManager::GetNexInstrumentPercent(), 50.0f);
}

struct SavedStep {
    int nii, nioi;
    InstrumentType ntoit;
    int expected;  // the step taken; -1: the state is true and kept
};

// Each of the three values votes for a step, and one outside the order has no vote. Two equal
// votes win: 2, 1 and Hook give step 1. Without two equal votes the earliest step is taken: 2, 1
// and Laser give 0. In the case 5, 5, Tweezers the indices agree but are out of range, so the
// instrument alone decides. Brush is not in the order at all, which leaves the start.
TEST_F(Instruments, AnImpossibleSavedUnlockStepFallsBackToTheNearestTrueOne) {
    const SavedStep cases[] = {
        {1, 1, InstrumentType::Hook, -1},
        {2, 2, InstrumentType::Tweezers, -1},
        {1, 7, InstrumentType::Hook, 1},        // NIOI past the order
        {5, 5, InstrumentType::Tweezers, 2},    // both indices past it: the instrument says where
        {2, 1, InstrumentType::Hook, 1},        // two of three agree
        {-1, 0, InstrumentType::Laser, 0},
        {2, 1, InstrumentType::Laser, 0},       // no two agree: the earliest step
        {9, -4, InstrumentType::Brush, 0},      // nothing usable: the start
        {1, 1, InstrumentType::None, 1},
    };
    for (const SavedStep& c : cases) {
        SaveManager::Save<int>(SaveKeys::NextInstrumentIndex, c.nii);
        SaveManager::Save<int>(SaveKeys::NextInstrumentOrderIndex, c.nioi);
        SaveManager::Save<InstrumentType>(SaveKeys::NextToOpenInstrumentType, c.ntoit);
        log::ResetCounts();
        InstrumentsManager::Initialize();
        // For a state that is kept, the saved index is itself the step to expect.
        const int step = c.expected < 0 ? c.nii : c.expected;
        const std::string label = "NII " + std::to_string(c.nii) + " NIOI " + std::to_string(c.nioi);
        // A repair logs exactly one error however many of the three values were wrong, and a true
        // state logs none.
        EXPECT_EQ(log::Count(log::Level::Error), c.expected < 0 ? 0 : 1) << label;
        EXPECT_EQ(InstrumentsManager::NextInstrumentIndex(), step) << label;
        EXPECT_EQ(InstrumentsManager::NextToOpenInstrumentType(),
                  InstrumentsManager::openInstrumentsOrder[static_cast<std::size_t>(step)]) << label;
        EXPECT_EQ(InstrumentsManager::MaxLevelNextInstrument(), InstrumentsManager::Span(step)) << label;
        // The next unlock saves a true state, never something past the order.
        InstrumentsManager::OpenNextInstrument();
        // The order has three steps, so from steps 0 and 1 the unlock must save the next one in
        // all three values, and from step 2 it must set the flag instead.
        if (step + 1 < 3) {
            EXPECT_EQ(SaveManager::Load<int>(SaveKeys::NextInstrumentIndex, -1), step + 1) << label;
            EXPECT_EQ(SaveManager::Load<int>(SaveKeys::NextInstrumentOrderIndex, -1), step + 1) << label;
            EXPECT_EQ(SaveManager::Load<InstrumentType>(SaveKeys::NextToOpenInstrumentType, InstrumentType::None),
                      InstrumentsManager::openInstrumentsOrder[static_cast<std::size_t>(step + 1)]) << label;
        } else {
            EXPECT_TRUE(InstrumentsManager::AllInstrumentOpen()) << label;
        }
        // Without this the saved flag and step of one case would be read by the Initialize of the
        // next.
        SaveManager::DeleteAll();
    }
}

}  // namespace
}  // namespace ec::game
