// Currency: the multiplier on gains only, the floor at 0, truncated reads and
// the lost fraction, the launch counting as a gain, and the display texts
// with their rounding.
#include <limits>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "framework/services/currency/GameCurrencyManager.h"
#include "framework/services/currency/NumberFormat.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

// Drives the static currency manager through saved balances, settings assets and direct sets, then
// compares balance, session total, save and display text. Launch() initializes the manager first
// and subscribes afterwards, so `changes` holds only what happens after the saved balance was
// restored, as pairs of new amount and delta. Anything the manager must see at launch, such as a
// saved balance or a settings asset, is therefore written before Launch() or Initialize(). The
// last test needs no engine and checks the number formatting functions on their own.
class CurrencyTest : public test::EngineFixture {
protected:
    void Launch() {
        GameCurrencyManager::Initialize();
        GameCurrencyManager::OnGameCurrencyChange().Add(
            Callable<void(float, float)>::Lambda(this, [this](float a, float d) { changes.push_back({a, d}); }));
    }
    std::vector<std::pair<float, float>> changes;
};

// A set passes the wanted total, and the manager derives the gain from it. With the multiplier at
// 2, going from 100 to 150 is a gain of 50, which counts as 100 and lands on 200. Setting 150
// again is then a loss of 50 and is taken as it is.
TEST_F(CurrencyTest, TheMultiplierAppliesToGainsOnly) {
    Launch();
    GameCurrencyManager::SetCurrencyAmount(100);
    GameCurrencyManager::SetCurrencyMultiplier(2);
    GameCurrencyManager::SetCurrencyAmount(150);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 200.0f);
    GameCurrencyManager::SetCurrencyAmount(150);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 150.0f);
    EXPECT_EQ(changes, (std::vector<std::pair<float, float>>{{100, 100}, {200, 100}, {150, -50}}));
    // The session total follows losses too: 100 + 100 - 50 = 150.
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 150.0f);
    EXPECT_EQ(SaveManager::Load<float>(FenworkSaveKeys::CurrencyAmount, -1), 150.0f);
}

TEST_F(CurrencyTest, NegativeBecomesZeroAndEverySetNotifies) {
    Launch();
    GameCurrencyManager::SetCurrencyAmount(30);
    GameCurrencyManager::SetCurrencyAmount(-20);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 0.0f);
    // Setting the value it already has still raises the event, here with a delta of 0. That gives
    // three entries for three sets, unlike the score manager, which stays silent on an unchanged
    // value.
    GameCurrencyManager::SetCurrencyAmount(0);
    EXPECT_EQ(changes.back(), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(changes.size(), 3u);
}

// The saved 10.7 reads as 10, so a caller that computes "balance minus 5" passes 5 and the 0.7 is
// gone from the save as well. The second check on the save shows that the loss is permanent and
// not only a matter of display.
TEST_F(CurrencyTest, ReadsAreTruncatedAndASpendLosesTheFraction) {
    SaveManager::Save<float>(FenworkSaveKeys::CurrencyAmount, 10.7f);
    Launch();
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 10.0f);
    GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() - 5);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 5.0f);
    EXPECT_EQ(SaveManager::Load<float>(FenworkSaveKeys::CurrencyAmount, -1), 5.0f);
}

// The restored 42 also shows up in the session total, which is why a caller that wants a session
// to start at 0 has to call the session reset after Initialize().
TEST_F(CurrencyTest, LaunchCountsTheSavedBalanceAsAGainFromZero) {
    SaveManager::Save<float>(FenworkSaveKeys::CurrencyAmount, 42.0f);
    GameCurrencyManager::Initialize();
    EXPECT_EQ(GameCurrencyManager::CurrencyMultiplier(), 1.0f);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 42.0f);
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 42.0f);
    GameCurrencyManager::ResetSessionCurrencyAmount();
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 0.0f);
}

TEST_F(CurrencyTest, ANonFiniteSavedBalanceLoadsAsTheDefault) {
    for (float damaged : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
        SaveManager::Save<float>(FenworkSaveKeys::CurrencyAmount, damaged);
        // Counts are cleared on each pass so that the one expected error belongs to this
        // Initialize() alone.
        log::ResetCounts();
        GameCurrencyManager::Initialize();
        EXPECT_EQ(log::Count(log::Level::Error), 1) << damaged;
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 0.0f) << damaged;
        // And it recovers: the next gain counts.
        GameCurrencyManager::SetCurrencyAmount(30);
        // Had a NaN stayed in the balance, each later sum would be NaN too. Reading exactly 30
        // shows the gain was counted from 0.
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 30.0f) << damaged;
        EXPECT_EQ(SaveManager::Load<float>(FenworkSaveKeys::CurrencyAmount, -1), 30.0f) << damaged;
    }
    // A NaN handed to the setter is dropped, and the 30 from the last pass of the loop stays.
    GameCurrencyManager::SetCurrencyAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 30.0f);
}

TEST_F(CurrencyTest, DisplayStringsWithSuffixes) {
    WriteAsset("Game Currency System/Settings",
               {{"currencyDisplaySettings", {{{"suffix", "K"}, {"amount", 1000}}, {{"suffix", "M"}, {"amount", 1000000}}}}});
    Launch();
    // The unit is picked from the unrounded number: 999.5 is below 1000, so it becomes "1000" and
    // not "1.0K", and 999999 stays in thousands as "1000.0K". Without a unit, 0.1, 0.25 and 0.5
    // keep one decimal while 2.5 rounds to a whole "3". Negative numbers get whole digits only,
    // and -0.3 loses its sign with its value.
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.5"},  {0.05f, "0"},     {0.1f, "0.1"},     {0.25f, "0.3"},    {999, "999"},      {999.5f, "1000"},
        {2.5f, "3"},    {1000, "1.0K"},   {1500, "1.5K"},    {1050, "1.1K"},    {999999, "1000.0K"}, {1000000, "1.0M"},
        {0, "0"},       {-0.3f, "0"},     {-5, "-5"},        {-0.5f, "-1"},     {12345678, "12.3M"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(GameCurrencyManager::GetDisplayString(n), text) << n;
    // No balance was set in this test, so this shows that DisplayString() repeats the text made
    // last by GetDisplayString(). The 12345678 case has to stay at the end of the table for this
    // to hold.
    EXPECT_EQ(GameCurrencyManager::DisplayString(), "12.3M");
}

TEST_F(CurrencyTest, DisplayWithoutSettingsOrWithAZeroUnit) {
    WriteAsset("Game Currency System/Settings", {{"currencyDisplaySettings", nlohmann::json::array()}});
    Launch();
    EXPECT_EQ(GameCurrencyManager::GetDisplayString(1000), "1000");
    // A unit of 0 in the data would divide by nothing: it is passed over.
    WriteAsset("Game Currency System/Settings",
               {{"currencyDisplaySettings", {{{"suffix", "K"}, {"amount", 1000}}, {{"suffix", "?"}, {"amount", 0}}}}});
    // Settings are read in Initialize(), so the replaced asset counts only after a second call.
    GameCurrencyManager::Initialize();
    // A unit of 0 would match each number from 0 up. Getting plain "5" shows it is not chosen, and
    // the 2000 below shows the valid unit next to it still works.
    EXPECT_EQ(GameCurrencyManager::GetDisplayString(5), "5");
    EXPECT_EQ(GameCurrencyManager::GetDisplayString(2000), "2.0K");
}

// No asset is written here, so the manager reads the shipped settings, which must have a "B" unit
// for 2,500,000,000 to read "2.5B".
TEST_F(CurrencyTest, TheShippedSettingsLoad) {
    Launch();
    ASSERT_NE(GameCurrencyManager::Settings(), nullptr);
    EXPECT_EQ(GameCurrencyManager::GetDisplayString(2500000000.0f), "2.5B");
}

// As a float, 0.35 is slightly less than 0.35 and would round down to 0.3 if its exact value were
// used. Cut to seven digits first it is 0.3500000, a tie, and goes up to 0.4. In the same way
// (1.15f - 1.0f) * 100.0f is about 14.999998 and still reads "15". FormatFixed keeps its decimals,
// as in "10.0", while FormatUpTo drops trailing zeros.
TEST(NumberFormat, RoundsHalfAwayFromZeroOnSevenDigits) {
    EXPECT_EQ(FormatFixed(0.25f, 1), "0.3");
    EXPECT_EQ(FormatFixed(0.35f, 1), "0.4");
    EXPECT_EQ(FormatFixed(9.96f, 1), "10.0");
    EXPECT_EQ(FormatFixed(123456.7f, 0), "123457");
    EXPECT_EQ(FormatUpTo((1.15f - 1.0f) * 100.0f, 2), "15");
    EXPECT_EQ(FormatUpTo(12.5f, 2), "12.5");
    EXPECT_EQ(FormatUpTo(0.125f, 2), "0.13");
    EXPECT_EQ(FormatGeneral(2.5f), "2.5");
    EXPECT_EQ(FormatGeneral(0.1f), "0.1");
    // Large values are written out in full without an exponent, and negative zero below loses its
    // sign.
    EXPECT_EQ(FormatGeneral(1e10f), "10000000000");
    EXPECT_EQ(FormatGeneral(-0.0f), "0");
}

}  // namespace
}  // namespace ec::fw
