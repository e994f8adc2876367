// The authoring rules at their edges: a kind in the level before its
// instrument is announced, and a pimple just inside or outside the way in.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "game/ear/levels/LevelRules.h"
#include "game/progression/InstrumentsManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {

// On the wall at `angle` degrees (0: straight up), facing the axis.
LevelElement At(const std::string& name, EarElementType kind, float angle, float depth) {
    const float a = angle * 3.14159265f / 180.0f;
    return {name, kind, {-0.5f * std::sin(a), 0.5f * std::cos(a), depth}, {std::sin(a), -std::cos(a), 0.0f}};
}

bool Breaks(const std::vector<RuleBreak>& breaks, const std::string& element, const std::string& words) {
    for (const RuleBreak& b : breaks)
        if (b.element == element && b.message.find(words) != std::string::npos) return true;
    return false;
}

// The kinds' instruments come from the shipped targets data.
class LevelRulesEdges : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstrumentsManager::Initialize();
    }
};

TEST_F(LevelRulesEdges, AKindIsAllowedFromItsInstrumentsFirstLevelNotTheOneBefore) {
    std::vector<int> firsts;
    for (EarElementType kind : {EarElementType::Wax, EarElementType::Hair, EarElementType::Pimple}) {
        const int first = LevelRules::FirstLevelOf(kind);
        firsts.push_back(first);
        const std::vector<LevelElement> level{At("Debris 1", EarElementType::Debris, 180, 1.0f), At("It", kind, 0, 2.0f)};
        EXPECT_TRUE(Breaks(LevelRules::Check(first - 1, level), "It", "only before level " + std::to_string(first)))
            << NameOf(kind);
        EXPECT_TRUE(LevelRules::Check(first, level).empty()) << NameOf(kind);
    }
    EXPECT_EQ(firsts, (std::vector<int>{8, 20, 4}));
    EXPECT_EQ(LevelRules::FirstLevelOf(EarElementType::Debris), 1);
}

TEST_F(LevelRulesEdges, APimpleBlocksTheWayInJustInsideItsAngleAndDepth) {
    struct Case {
        float angle, depth;
        bool blocks;
    } cases[] = {
        {10, 1.0f + LevelRules::kWayInDepth - 0.01f, true},   // just not deep enough
        {10, 1.0f + LevelRules::kWayInDepth + 0.01f, false},  // just deep enough
        {LevelRules::kWayInAngle - 1, 1.0f, true},            // just inside the angle
        {LevelRules::kWayInAngle + 1, 1.0f, false},
        {-(LevelRules::kWayInAngle - 1), 1.0f, true},         // on the other side
    };
    for (const Case& c : cases) {
        const std::vector<LevelElement> level{At("Debris 1", EarElementType::Debris, 0, 1.0f),
                                              At("Pimple 1", EarElementType::Pimple, c.angle, c.depth)};
        const auto breaks = LevelRules::Check(25, level);
        EXPECT_EQ(Breaks(breaks, "Debris 1", "Pimple 1 blocks the way in"), c.blocks) << c.angle << "° at " << c.depth;
        EXPECT_EQ(breaks.size(), c.blocks ? 1u : 0u) << c.angle << "° at " << c.depth;
    }
}

}  // namespace
}  // namespace ec::game
