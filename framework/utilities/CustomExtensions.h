// Small routines of the framework's toolbox: ordering by a key list, colour
// transparency, a weighted random pick, angles of 2D directions and a shuffle.
// Random numbers come from the run's one seeded source (ec::Random), so runs
// repeat. Not here: explosion forces on 2D bodies and approximate navigation
// destinations — this engine has neither 2D physics nor navigation meshes.
#pragma once
#include <span>
#include <utility>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Random.h"

namespace ec {
class Image;
}

namespace ec::fw {

class CustomExtensions {
public:
    // Items grouped by matchFunc(item) and emitted group by group in the order
    // of sortKeys, each group in the items' incoming order. Items whose key is
    // not among the keys are left out; a key given twice emits its group twice.
    // The result is made at once (a list), not on first read.
    template <class T, class K, class Match>
    static std::vector<T> SortBy(const std::vector<T>& itemsToSort, const std::vector<K>& sortKeys, Match&& matchFunc) {
        std::vector<K> itemKeys;
        itemKeys.reserve(itemsToSort.size());
        for (const T& item : itemsToSort) itemKeys.push_back(matchFunc(item));
        std::vector<T> out;
        for (const K& key : sortKeys)
            for (std::size_t i = 0; i < itemsToSort.size(); ++i)
                if (itemKeys[i] == key) out.push_back(itemsToSort[i]);
        return out;
    }

    // Replaces the alpha of the component's colour, keeping red, green and
    // blue (0 transparent, 1 opaque).
    static void SetTransparency(Image& source, float transparency);
    // The same for any component with Color() and SetColor(vec4): mesh and
    // line renderers, UI text.
    template <class C>
        requires requires(C& c, glm::vec4 v) {
            { c.Color() } -> std::convertible_to<glm::vec4>;
            c.SetColor(v);
        }
    static void SetTransparency(C& source, float transparency) {
        glm::vec4 color = source.Color();
        color.a = transparency;
        source.SetColor(color);
    }

    // A random index, each with a chance proportional to its (non-negative)
    // weight; 0 when no index qualifies (all weights 0).
    static int GetRandomIndexByValueAsChance(std::span<const float> elements);

    // Degrees counter-clockwise from +x, in [0, 360).
    static float ToAngle(const glm::vec2& vector2);
    // (cos, sin) of the angle in degrees.
    static glm::vec2 FromAngleToDirectionVector(float angle);

    // Reorders the list in place at random, each order equally likely.
    template <class T> static void Shuffle(std::vector<T>& list) {
        for (std::size_t i = list.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(Random::Range(0, static_cast<int>(i)));
            using std::swap;
            swap(list[i - 1], list[j]);
        }
    }
};

}  // namespace ec::fw
