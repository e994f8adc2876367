/*
 * Checks the helpers of CustomExtensions: ordering by key, changing alpha, weighted picks, angles
 * and shuffling. Most tests compare one call with a fixed result, while the pick test draws 2000
 * times and accepts a tolerance. The shuffle test seeds Random right before each call, so no other
 * draw may come between a seed and its shuffle.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <vector>
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/utilities/CustomExtensions.h"
#include "game/core/GameTypes.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

using Extensions = test::EngineFixture;
using I = game::InstrumentType;  // the game's own use of SortBy

TEST_F(Extensions, SortByFollowsTheKeysDropsUnknownAndRepeatsDoubles) {
    const auto id = [](I i) { return i; };
    const std::vector<I> order{I::Brush, I::Hook, I::Tweezers, I::Laser};
    EXPECT_EQ(CustomExtensions::SortBy(std::vector<I>{I::Laser, I::Brush}, order, id), (std::vector<I>{I::Brush, I::Laser}));
    EXPECT_TRUE(CustomExtensions::SortBy(std::vector<I>{I::Laser, I::Brush}, std::vector<I>{}, id).empty());
    EXPECT_EQ(CustomExtensions::SortBy(std::vector<I>{I::Laser, I::None, I::Hook}, order, id), (std::vector<I>{I::Hook, I::Laser}));
    // The result follows the order list, not the items: Hook is listed twice and comes out twice,
    // Brush isn't listed and is dropped.
    EXPECT_EQ(CustomExtensions::SortBy(std::vector<I>{I::Hook, I::Brush}, std::vector<I>{I::Hook, I::Hook}, id),
              (std::vector<I>{I::Hook, I::Hook}));

    // Items of one key keep their incoming order.
    struct Item {
        int key;
        char tag;
        bool operator==(const Item&) const = default;
    };
    const std::vector<Item> items{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}};
    EXPECT_EQ(CustomExtensions::SortBy(items, std::vector<int>{1, 2}, [](const Item& i) { return i.key; }),
              (std::vector<Item>{{1, 'b'}, {1, 'd'}, {2, 'a'}, {2, 'c'}}));
}

TEST_F(Extensions, SetTransparencyKeepsTheColour) {
    GameObject& o = GameObject::Create("Fade");
    auto& image = o.AddComponent<Image>();
    image.SetColor({0, 0, 0, 1});
    CustomExtensions::SetTransparency(image, 0.0f);
    EXPECT_EQ(image.Color(), glm::vec4(0, 0, 0, 0));  // transparent black, not white
    CustomExtensions::SetTransparency(image, 0.25f);
    EXPECT_EQ(image.Color(), glm::vec4(0, 0, 0, 0.25f));

    auto& mesh = GameObject::Create("Mesh").AddComponent<MeshRenderer>();
    // Three different channels, so that a swapped or overwritten one would show.
    mesh.SetColor({0.2f, 0.4f, 0.6f, 1});
    CustomExtensions::SetTransparency(mesh, 0.5f);
    EXPECT_EQ(mesh.Color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST_F(Extensions, WeightedPick) {
    const std::array<float, 3> one{0, 1, 0};
    const std::array<float, 3> none{0, 0, 0};
    // The weights needn't add up to 1: index 1 has the chance 3 / (1 + 3) = 0.75.
    const std::array<float, 2> split{1, 3};
    int counts[2] = {0, 0};
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(CustomExtensions::GetRandomIndexByValueAsChance(one), 1);
        EXPECT_EQ(CustomExtensions::GetRandomIndexByValueAsChance(none), 0);
        counts[CustomExtensions::GetRandomIndexByValueAsChance(split)]++;
    }
    // Index 0 is also the answer for an empty span, where no element 0 exists, so a caller has to
    // check for emptiness before indexing.
    EXPECT_EQ(CustomExtensions::GetRandomIndexByValueAsChance(std::span<const float>{}), 0);
    // The standard deviation of the share is sqrt(0.75 * 0.25 / 2000), about 0.01, which makes
    // 0.04 roughly four deviations.
    EXPECT_NEAR(counts[1] / 2000.0, 0.75, 0.04);
}

TEST_F(Extensions, AnglesOfDirections) {
    struct Case {
        glm::vec2 v;
        float angle;
    };
    // Angles run counterclockwise from +x in degrees and stay positive: straight down is 270, not
    // -90.
    for (const Case& c : {Case{{1, 0}, 0}, Case{{0, 1}, 90}, Case{{-1, 0}, 180}, Case{{0, -1}, 270}, Case{{1, -1}, 315}})
        EXPECT_NEAR(CustomExtensions::ToAngle(c.v), c.angle, 1e-3f) << c.v.x << "," << c.v.y;
    // The raw angle is about -0.0000057 degrees. Adding 360 in float rounds to exactly 360, which
    // lies outside the half-open range and must not be returned.
    EXPECT_LT(CustomExtensions::ToAngle({1, -1e-7f}), 360.0f);
    const glm::vec2 d = CustomExtensions::FromAngleToDirectionVector(90);
    EXPECT_NEAR(d.x, 0, 1e-6f);
    EXPECT_NEAR(d.y, 1, 1e-6f);
    EXPECT_NEAR(CustomExtensions::ToAngle(CustomExtensions::FromAngleToDirectionVector(225)), 225, 1e-3f);
}

TEST_F(Extensions, ShuffleKeepsTheItemsAndFollowsTheSeed) {
    std::vector<int> a(20), b;
    for (int i = 0; i < 20; ++i) a[static_cast<std::size_t>(i)] = i;
    b = a;
    Random::Seed(7);
    CustomExtensions::Shuffle(a);
    Random::Seed(7);
    CustomExtensions::Shuffle(b);
    EXPECT_EQ(a, b);
    // Sorting a copy shows that no item was lost or doubled, and leaves the shuffled order in
    // place for the check below.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(std::is_sorted(a.begin(), a.end()));
    std::vector<int> empty;
    CustomExtensions::Shuffle(empty);
}

}  // namespace
}  // namespace ec::fw
