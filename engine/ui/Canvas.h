// A screen-space canvas: the root of a tree of UI objects drawn over the 3D
// view. A root canvas (no canvas above it) covers the whole screen; its
// rectangle is the screen divided by its scale factor, so a canvas authored
// for a reference resolution keeps its proportions on other screens:
//   no reference resolution (the default): 1 canvas unit = 1 pixel;
//   otherwise scale = 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight)
//   (0 matches the width, 1 the height).
// Root canvases are drawn in ascending sortingOrder (equal orders in creation
// order); the one drawn last is the topmost for touches. A canvas inside
// another canvas is laid out like any UI object and drawn with its root
// canvas, in hierarchy order (its own sortingOrder is not used).
// The canvas object's own Transform is ignored.
#pragma once
#include <glm/glm.hpp>
#include "engine/scene/Component.h"
#include "engine/ui/UITypes.h"

namespace ec {

class Canvas final : public Component {
    EC_COMPONENT(Canvas)
public:
    void Read(Fields& f) override;

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    void SetReferenceResolution(glm::vec2 r) { referenceResolution = r; }
    void SetMatchWidthOrHeight(float m) { matchWidthOrHeight = m; }

    // Pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // True when no canvas is above this one.
    bool IsRootCanvas() const;
    // The canvas's own frame: its rectangle from (0,0) to screen / scale.
    UIFrame Frame() const;

private:
    int sortingOrder = 0;
    glm::vec2 referenceResolution{0.0f};
    float matchWidthOrHeight = 0.0f;
};

}  // namespace ec
