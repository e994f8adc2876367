/*
 * Loads a level with one debris and one wax, then checks that only the debris counts as debris.
 */
#include "game/ear/levels/EarLevelsController.h"
#include "tests/game/ear/EarTestSupport.h"

namespace ec::game::test {
namespace {

TEST_F(EarFixture, Smoke) {
    LoadEar({Level("Level 1", {Element("Debris", 0, 1.0f), Element("Wax", 90, 1.5f)})});
    Frames(1);
    EXPECT_EQ(EarLevelManager::ElementsLeft(fw::EarElementType::Debris), 1);
}

}  // namespace
}  // namespace ec::game::test
