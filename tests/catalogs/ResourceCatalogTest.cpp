/*
 * Checks the resource catalog as a tree of groups whose entries load assets by path. The first
 * tests compare the lists built from that tree, whole and filtered by asset type, and need no
 * files. The later ones write small JSON assets to a temporary folder and follow an entry through
 * failing, loading, being released and being unloaded. Warnings are counted over a whole test, so
 * each extra failed load would change the expected number.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "catalogs/ResourceCatalog.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/flow/GameFadeSettings.h"
#include "game/progression/InstrumentEarElementTargetsData.h"
#include "tests/support/EngineFixture.h"

namespace ec::catalogs {
namespace {

using Catalog = test::EngineFixture;
using Names = std::vector<std::string>;

// Keeps the order of the entries, so comparing the result checks the sequence as well as the
// contents.
Names Paths(const std::vector<ResourceEntryBase*>& entries) {
    Names out;
    for (auto* e : entries) out.push_back(e->Path());
    return out;
}

TEST_F(Catalog, RecursiveContentsAreOwnEntriesThenGroupsInOrderAndCached) {
    // Bound by reference on purpose: the address comparison below would mean nothing with a copy.
    const auto& all = ResourceCatalog::GetContentsRecursive();
    EXPECT_EQ(Paths(all), (Names{"InstrumentEarElementTargetsData",
                                 "Social System/Settings",
                                 "UI/Upgrade Button",
                                 "UI/UI Template",
                                 "UI/Upgrade Value",
                                 "Ranking System/Default Rank",
                                 "Game Fade System/Settings",
                                 "Game Currency System/Settings",
                                 "Creative System/Screenshots Settings/iPhone X",
                                 "Creative System/Screenshots Settings/iPhone",
                                 "Creative System/Screenshots Settings/iPad",
                                 "Offline System/Settings",
                                 "Advertising System/Settings",
                                 "Pooling System/Settings",
                                 "Store Review System/Settings"}));
    // Same address on a second call means the list was built once and is shared by its callers.
    EXPECT_EQ(&all, &ResourceCatalog::GetContentsRecursive());
    EXPECT_EQ(&ResourceCatalog::UI::GetContentsRecursive(), &ResourceCatalog::UI::GetContentsRecursive());

    // Members name the entries at their list positions.
    EXPECT_EQ(ResourceCatalog::GetContents().at(0), &ResourceCatalog::InstrumentEarElementTargetsData());
    // Position 1 within the group, after Upgrade Button at 0, matching the order in the full list
    // above.
    EXPECT_EQ(ResourceCatalog::UI::GetContents().at(1), &ResourceCatalog::UI::UI_Template());
    // Name() is the last part of the path: "Ranking System/Default Rank" gives "Default Rank".
    EXPECT_EQ(ResourceCatalog::Ranking_System::Default_Rank().Name(), "Default Rank");
    EXPECT_EQ(ResourceCatalog::Creative_System::Screenshots_Settings::iPhone_X().Name(), "iPhone X");
}

TEST_F(Catalog, NestedGroupWithoutOwnEntries) {
    EXPECT_TRUE(ResourceCatalog::Creative_System::GetContents().empty());
    // A group with nothing of its own must still pass on what its nested groups hold, here three
    // entries from one level down.
    EXPECT_EQ(Paths(ResourceCatalog::Creative_System::GetContentsRecursive()),
              (Names{"Creative System/Screenshots Settings/iPhone X", "Creative System/Screenshots Settings/iPhone",
                     "Creative System/Screenshots Settings/iPad"}));
}

TEST_F(Catalog, TypedListsKeepOnlyThatAssetType) {
    const auto templates = ResourceCatalog::GetContentsRecursive<ObjectTemplate>();
    ASSERT_EQ(templates.size(), 3u);
    // The filter keeps catalog order, so the first template is the first entry of the UI group.
    EXPECT_EQ(templates[0], &ResourceCatalog::UI::Upgrade_Button());
    EXPECT_EQ(ResourceCatalog::GetContentsRecursive<fw::ScreenshotSettings>().size(), 3u);
    EXPECT_EQ(ResourceCatalog::GetContents<fw::ScreenshotSettings>().size(), 0u);  // own entries only
    const auto targets = ResourceCatalog::GetContents<game::InstrumentEarElementTargetsData>();
    // Stops here on a wrong size, because the next line indexes the list.
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], &ResourceCatalog::InstrumentEarElementTargetsData());
    // A new list each time.
    auto again = ResourceCatalog::GetContentsRecursive<ObjectTemplate>();
    // Emptying the returned list must not reach later callers. The untyped list differs: it is one
    // cached object handed out by reference.
    again.clear();
    EXPECT_EQ(ResourceCatalog::GetContentsRecursive<ObjectTemplate>().size(), 3u);
}

TEST_F(Catalog, MissingAssetWarnsGivesNothingAndALaterLoadTriesAgain) {
    WriteAsset("Unrelated", {{"name", "x"}});  // points the resources at an empty temp folder
    auto& entry = ResourceCatalog::InstrumentEarElementTargetsData();
    EXPECT_EQ(entry.Load(), nullptr);
    // Counted again at the end of the test and still 1, so none of the later loads warned.
    EXPECT_EQ(log::Count(log::Level::Warn), 1);
    EXPECT_FALSE(entry.IsLoaded());

    // The asset appears only after the first failure. The load below succeeds because the entry
    // does not remember that it failed.
    WriteAsset("InstrumentEarElementTargetsData",
               {{"instrumentEarElementTargets", {{{"InstrumentType", "Brush"}, {"EarElementType", "Debris"}}}}});
    auto data = entry.Load();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->InstrumentEarElementTargets().size(), 1u);
    EXPECT_EQ(data->InstrumentEarElementTargets()[0].EarElementType, game::EarElementType::Debris);
    EXPECT_TRUE(entry.IsLoaded());
    EXPECT_EQ(entry.Load(), data);  // held weakly: the same asset while someone holds it

    // Only weakly: once every holder lets go, the entry no longer has it.
    data.reset();
    EXPECT_FALSE(entry.IsLoaded());
    data = entry.Load();
    EXPECT_TRUE(entry.IsLoaded());
    // The asset is still held by `data` at this point, so the entry turning unloaded comes from
    // the unload itself and not from the asset's end.
    ResourceCatalog::UnloadAllRecursive();
    EXPECT_FALSE(entry.IsLoaded());
    EXPECT_NE(entry.Load().get(), nullptr);
    EXPECT_EQ(log::Count(log::Level::Warn), 1);
}

// The catalog's declared types are the framework's own: its entries load them.
TEST_F(Catalog, SettingsEntryLoadsTheFrameworksType) {
    WriteAsset("Game Fade System/Settings", {{"fadeDuration", 0.25}});
    auto fade = ResourceCatalog::Game_Fade_System::Settings().Load();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->FadeDuration(), 0.25f);
    EXPECT_EQ(ResourceCatalog::GetContentsRecursive<fw::GameFadeSettings>().size(), 1u);
}

TEST_F(Catalog, TemplateEntryMakesCopiesAtAPoseUnderAParent) {
    // The child is there to show that a copy brings the whole hierarchy with it, not just the root
    // object.
    WriteAsset("UI/Upgrade Value", {{"name", "Upgrade Value"}, {"children", {{{"name", "Label"}}}}});
    auto& parent = GameObject::Create("Canvas");
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity: no rotation.
    GameObject* copy = ResourceCatalog::UI::Upgrade_Value().Instantiate({1, 2, 3}, glm::quat(1, 0, 0, 0), &parent.GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Upgrade Value");
    EXPECT_EQ(copy->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_NE(copy->GetTransform().Find("Label"), nullptr);
    // The test keeps only the copy, never the template asset, yet the entry still counts as loaded
    // after Instantiate.
    EXPECT_TRUE(ResourceCatalog::UI::Upgrade_Value().IsLoaded());

    EXPECT_EQ(ResourceCatalog::UI::Upgrade_Button().Instantiate(), nullptr);  // missing: warning, no copy
    EXPECT_EQ(log::Count(log::Level::Warn), 1);
}

TEST_F(Catalog, MemberNamesFollowTheNamingRule) {
    // Spaces become underscores and other signs are dropped, with a run of spaces giving a single
    // underscore. "Fonts & Materials" loses the & and keeps one underscore for the two spaces
    // left; "Pre-Game  Panel" loses the hyphen and gives PreGame_Panel.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Default Rank", "Default_Rank"},  {"iPhone X", "iPhone_X"},       {"Game Currency System", "Game_Currency_System"},
        {"Fonts & Materials", "Fonts_Materials"}, {"Mouse ScrollWheel", "Mouse_ScrollWheel"}, {"Pre-Game  Panel", "PreGame_Panel"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(MemberName(in), out) << in;
    // Ties the rule to a real group: the name it reports converts to the identifier used to reach
    // it in code.
    EXPECT_EQ(MemberName(ResourceCatalog::Game_Fade_System::Group().Name()), "Game_Fade_System");
}

}  // namespace
}  // namespace ec::catalogs
