/*
 * Pins the layer and input axis catalogs to literal names and numbers, then checks that the engine
 * acts on them. Layers are compared as a table first, then through the engine's own lookup and a
 * scene written as JSON. Axes are read before and after a source function is installed, so the two
 * halves of that test cannot be swapped.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "catalogs/InputAxisCatalog.h"
#include "catalogs/LayerCatalog.h"
#include "catalogs/SceneCatalog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::catalogs {
namespace {

using Names = test::EngineFixture;

TEST_F(Names, LayersAndMasksAgree) {
    struct Row {
        std::string_view name;
        int index;
        std::int32_t mask;
    };
    // Indices skip 3, 6 and 7, so a row's place is not its layer index: Ear is the seventh row but
    // layer 9, and its mask is 1 << 9 = 512.
    const std::vector<Row> rows{{"Default", 0, LayerMaskCatalog::Default},     {"TransparentFX", 1, LayerMaskCatalog::TransparentFX},
                                {"Ignore Raycast", 2, LayerMaskCatalog::Ignore_Raycast}, {"Water", 4, LayerMaskCatalog::Water},
                                {"UI", 5, LayerMaskCatalog::UI},               {"DrawOnTop", 8, LayerMaskCatalog::DrawOnTop},
                                {"Ear", 9, LayerMaskCatalog::Ear}};
    ASSERT_EQ(LayerCatalog::All.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(LayerCatalog::All[i].name, rows[i].name);
        EXPECT_EQ(LayerCatalog::All[i].index, rows[i].index);
        EXPECT_EQ(LayerCatalog::All[i].Mask(), rows[i].mask) << rows[i].name;
    }
    EXPECT_EQ(LayerMaskCatalog::Ear, 512);
    EXPECT_EQ(LayerMaskCatalog::None, 0);
    // The largest signed 32-bit value: every bit except the sign bit.
    EXPECT_EQ(LayerMaskCatalog::All, 2147483647);
}

TEST_F(Names, EngineLearnsTheLayerNamesForDataFiles) {
    DefineEngineLayers();
    EXPECT_EQ(Layers::IndexOf("Ear"), 9);
    EXPECT_EQ(Layers::IndexOf("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameOf(8), "DrawOnTop");
    WriteAsset("scenes/Test Scene A", {{"objects", {{{"name", "Ear"}, {"layer", "Ear"}}}}});
    ASSERT_TRUE(SceneCatalog::Room_Scene().LoadNow());
    EXPECT_EQ(GameObject::Find("Ear")->Layer(), 9);
}

TEST_F(Names, InputAxesReadZeroUntilASourceAnswers) {
    EXPECT_EQ(InputAxisCatalog::Horizontal.Value(), 0.0f);
    EXPECT_FALSE(InputAxisCatalog::Jump.Down());
    // The source is asked by axis name. Fields it leaves alone keep their defaults, which is why
    // Vertical still reads 0 and Jump is not Up below.
    InputAxisEntry::SetSource([](std::string_view axis) {
        AxisReading r;
        if (axis == "Horizontal") r.value = r.rawValue = -1.0f;
        if (axis == "Jump") r.down = r.pressed = true;
        return r;
    });
    EXPECT_EQ(InputAxisCatalog::Horizontal.Value(), -1.0f);
    EXPECT_EQ(InputAxisCatalog::Horizontal.RawValue(), -1.0f);
    EXPECT_TRUE(InputAxisCatalog::Jump.Down());
    EXPECT_TRUE(InputAxisCatalog::Jump.Pressed());
    EXPECT_FALSE(InputAxisCatalog::Jump.Up());
    EXPECT_EQ(InputAxisCatalog::Vertical.Value(), 0.0f);
}

}  // namespace
}  // namespace ec::catalogs
