// Plain value types of the UI layer: rectangles and layout frames in screen
// pixels (origin at the bottom-left corner, y up), and the enumerations the
// UI components author.
#pragma once
#include <array>
#include <string_view>
#include <glm/glm.hpp>
#include "engine/core/EnumNames.h"

namespace ec {

// An axis-aligned rectangle.
struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

// Where one UI object sits on the screen: its rectangle in its own local
// space (origin at its pivot, in canvas units) and the affine map from that
// space to screen pixels (translation, rotation, scale of it and its parents,
// and the canvas scale factor).
struct UIFrame {
    glm::mat3 toScreen{1.0f};
    glm::vec2 rectMin{0.0f};
    glm::vec2 rectMax{0.0f};

    glm::vec2 RectSize() const { return rectMax - rectMin; }
    glm::vec2 ToScreen(glm::vec2 local) const { return glm::vec2(toScreen * glm::vec3(local, 1.0f)); }
    // Bottom-left, top-left, top-right, bottom-right, in pixels.
    std::array<glm::vec2, 4> Corners() const {
        return {ToScreen(rectMin), ToScreen({rectMin.x, rectMax.y}), ToScreen(rectMax), ToScreen({rectMax.x, rectMin.y})};
    }
    // The smallest axis-aligned pixel rectangle holding the corners.
    UIRect Bounds() const {
        const auto c = Corners();
        UIRect r{c[0], c[0]};
        for (const auto& p : c) {
            r.min = glm::min(r.min, p);
            r.max = glm::max(r.max, p);
        }
        return r;
    }
    // Whether a pixel lies inside the (possibly rotated) rectangle. A frame
    // scaled to nothing on an axis contains no point.
    bool Contains(glm::vec2 screenPoint) const;
};

enum class ImageType : int { Simple = 0, Filled = 1 };
// How a Filled image shows its fill amount.
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
enum class TextAlignment : int {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

template <> struct EnumNames<ImageType> { static constexpr std::array<std::string_view, 2> names{"Simple", "Filled"}; };
template <> struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 5> names{"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
};
template <> struct EnumNames<TextAlignment> {
    static constexpr std::array<std::string_view, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
};

}  // namespace ec
