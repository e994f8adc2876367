// The 25 authored ear levels as data: the road of the element kinds, every
// element on the canal wall within the instruments' reach, and the spacing
// rules that keep every level playable (one pulled element at a time, a clear
// way in to every target past the pimples, pimples that make the earlier
// instruments steer around them).
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace ec::game {
namespace {

struct Element {
    std::string kind;  // Debris, Pimple, Wax, Hair
    float angle = 0;   // degrees about the canal's axis, as an instrument's Euler z
    float depth = 0;
    glm::vec3 position{0.0f};
};

float Turn(float from, float to) {
    float a = std::fmod(to - from, 360.0f);
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}

std::vector<Element> ReadLevel(int n, nlohmann::json* doc = nullptr) {
    const std::string path = fmt::format("{}/assets/Ear Levels/Level {:02}.json", EC_SOURCE_DIR, n);
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    const nlohmann::json j = nlohmann::json::parse(in);
    if (doc) *doc = j;
    std::vector<Element> out;
    for (const auto& c : j["children"]) {
        const std::string t = c["template"];
        Element e;
        e.kind = t.substr(t.rfind('/') + 1);
        e.position = {c["position"][0], c["position"][1], c["position"][2]};
        e.angle = glm::degrees(std::atan2(-e.position.x, e.position.y));
        e.depth = e.position.z;
        out.push_back(e);
    }
    return out;
}

std::map<std::string, int> Counts(const std::vector<Element>& level) {
    std::map<std::string, int> n;
    for (const Element& e : level) ++n[e.kind];
    return n;
}

TEST(LevelContent, KindsArriveAsTheRoomAnnouncesThem) {
    for (int n = 1; n <= 25; ++n) {
        auto c = Counts(ReadLevel(n));
        EXPECT_GT(c["Debris"], 0) << "level " << n;
        EXPECT_EQ(c["Pimple"] > 0, n >= 4) << "level " << n;
        EXPECT_EQ(c["Wax"] > 0, n >= 8) << "level " << n;
        EXPECT_EQ(c["Hair"] > 0, n >= 20) << "level " << n;
        for (const auto& [kind, count] : c)
            EXPECT_TRUE(kind == "Debris" || kind == "Pimple" || kind == "Wax" || kind == "Hair") << kind << " in level " << n;
    }
    // More to clean as the road goes on: each stretch ends fuller than it starts.
    auto total = [](int n) { return static_cast<int>(ReadLevel(n).size()); };
    EXPECT_LT(total(1), total(3));
    EXPECT_LT(total(4), total(7));
    EXPECT_LT(total(8), total(19));
    EXPECT_LT(total(20), total(25));
}

TEST(LevelContent, ElementsSitOnTheWallWithinReach) {
    for (int n = 1; n <= 25; ++n) {
        nlohmann::json doc;
        const auto level = ReadLevel(n, &doc);
        EXPECT_EQ(doc["name"], fmt::format("Level {:02}", n));
        ASSERT_EQ(doc["components"].size(), 1u);
        EXPECT_EQ(doc["components"][0]["type"], "EarLevel");
        for (std::size_t i = 0; i < level.size(); ++i) {
            const Element& e = level[i];
            const auto& c = doc["children"][i];
            EXPECT_NEAR(glm::length(glm::vec2(e.position)), 0.5f, 0.01f) << "level " << n << " " << c["name"];
            EXPECT_GE(e.depth, 0.3f) << "level " << n << " " << c["name"];
            EXPECT_LE(e.depth, 2.8f) << "level " << n << " " << c["name"];
            // Up faces the axis: rotation z = angle + 180.
            EXPECT_NEAR(std::abs(Turn(c["rotation"][2].get<float>(), e.angle + 180.0f)), 0.0f, 0.5f)
                << "level " << n << " " << c["name"];
            EXPECT_FALSE(c.contains("scale")) << "elements grow to their authored scale 1";
        }
    }
}

TEST(LevelContent, SpacingKeepsEveryLevelPlayable) {
    for (int n = 1; n <= 25; ++n) {
        const auto level = ReadLevel(n);
        for (std::size_t i = 0; i < level.size(); ++i)
            for (std::size_t k = i + 1; k < level.size(); ++k) {
                const Element &a = level[i], &b = level[k];
                const float apart = glm::distance(a.position, b.position);
                // One tip position never touches two wax or two hairs.
                if (a.kind == b.kind && (a.kind == "Wax" || a.kind == "Hair")) {
                    EXPECT_GE(apart, 0.45f) << "level " << n << ": " << a.kind << " " << i << " and " << k;
                }
                EXPECT_GE(apart, 0.2f) << "level " << n << ": elements " << i << " and " << k << " overlap";
            }
        // The straight way in along a target's angle passes no pimple.
        for (const Element& t : level) {
            if (t.kind == "Pimple") continue;
            for (const Element& p : level) {
                if (p.kind == "Pimple" && std::abs(Turn(t.angle, p.angle)) < 30.0f) {
                    EXPECT_GE(p.depth, t.depth + 0.2f)
                        << "level " << n << ": a pimple blocks the way in to the " << t.kind << " at " << t.angle << "°, " << t.depth;
                }
            }
        }
    }
}

TEST(LevelContent, PimplesStandBetweenTargets) {
    // Each level with pimples has one on the short arc between two targets of
    // one kind at about its depth, so sweeping from one to the other hurts it.
    for (int n = 4; n <= 25; ++n) {
        const auto level = ReadLevel(n);
        bool between = false;
        for (const Element& p : level) {
            if (p.kind != "Pimple") continue;
            for (const Element& a : level)
                for (const Element& b : level) {
                    if (a.kind == "Pimple" || a.kind != b.kind || &a == &b) continue;
                    if (std::abs(a.depth - p.depth) > 0.2f || std::abs(b.depth - p.depth) > 0.2f) continue;
                    const float ab = Turn(a.angle, b.angle), ap = Turn(a.angle, p.angle);
                    between = between || (ab > 0 ? ap > 0 && ap < ab : ap < 0 && ap > ab);
                }
        }
        EXPECT_TRUE(between) << "level " << n;
    }
}

}  // namespace
}  // namespace ec::game
