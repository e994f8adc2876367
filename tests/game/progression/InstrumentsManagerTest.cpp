#include <gtest/gtest.h>
#include "framework/core/SaveKeys.h"
#include "framework/core/SaveManager.h"
#include "game/progression/InstrumentsManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {
using fw::EarElementType;
using fw::InstrumentType;
using fw::SaveKeys;
using fw::SaveManager;

class Instruments : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstrumentsManager::Initialize();
    }
};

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
    EXPECT_NEAR(InstrumentsManager::GetNexInstrumentPercent(), 100.0f / 3.0f, 1e-4f);
    InstrumentsManager::LevelIncrement();
    InstrumentsManager::LevelIncrement();
    EXPECT_EQ(InstrumentsManager::GetNexInstrumentPercent(), 100.0f);
    EXPECT_EQ(SaveManager::Load<int>(SaveKeys::DeltaLevel, -1), 3);
}

TEST_F(Instruments, UnlocksInOrderThenStops) {
    InstrumentsManager::LevelIncrement();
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
    InstrumentsManager::OpenNextInstrument();
    EXPECT_TRUE(InstrumentsManager::AllInstrumentOpen());
    EXPECT_TRUE(SaveManager::Load<bool>(SaveKeys::AllInstrumentOpen, false));
    EXPECT_EQ(SaveManager::Load<InstrumentType>(SaveKeys::NextToOpenInstrumentType, InstrumentType::None), InstrumentType::Tweezers);
    InstrumentsManager::LevelIncrement();
    InstrumentsManager::OpenNextInstrument();
    EXPECT_EQ(InstrumentsManager::DeltaLevel(), 0);
    EXPECT_EQ(SaveManager::Load<int>(SaveKeys::NextInstrumentIndex, -1), 2);
}

TEST_F(Instruments, RestartResumesAPartlyFilledSpan) {
    SaveManager::Save<int>(SaveKeys::NextInstrumentIndex, 1);
    SaveManager::Save<int>(SaveKeys::NextInstrumentOrderIndex, 1);
    SaveManager::Save<InstrumentType>(SaveKeys::NextToOpenInstrumentType, InstrumentType::Hook);
    SaveManager::Save<int>(SaveKeys::DeltaLevel, 2);
    InstrumentsManager::Initialize();
    EXPECT_EQ(InstrumentsManager::MaxLevelNextInstrument(), 4);
    EXPECT_EQ(InstrumentsManager::GetNexInstrumentPercent(), 50.0f);
}

}  // namespace
}  // namespace ec::game
