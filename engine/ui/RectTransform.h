// The layout of a UI object inside its parent's rectangle, the way a phone
// game engine's rect transforms work: two anchors (fractions of the parent
// rectangle), a size added to the anchors' span, and a pivot (a fraction of
// the object's own rectangle) that is placed at the anchors' reference point
// plus the anchored position; rotation and scale act about the pivot.
//
// How it relates to Transform: the object's Transform is the one source of
// position, rotation and scale, so the tween library's transform shortcuts
// work on UI objects unchanged:
//   anchored position  = Transform local position x, y (z is ignored);
//   rotation           = Transform local rotation (projected onto the screen);
//   scale              = Transform local scale x, y.
// RectTransform adds only anchors, size and pivot. Layout is computed on
// demand from the canvas down (no cache, no dirty flags; UI trees are small).
// Move UI objects between parents with worldPositionStays = false: Transform's
// world pose knows nothing of anchors.
//
// An object under a canvas without a RectTransform is laid out as if it had
// one stretched over its parent (anchors 0..1, size 0, pivot 0.5).
// Not here: layout groups, content fitters, masks, world-space canvases.
#pragma once
#include <glm/glm.hpp>
#include "engine/scene/Component.h"
#include "engine/ui/UITypes.h"

namespace ec {

class RectTransform final : public Component {
    EC_COMPONENT(RectTransform)
public:
    // Gets the object's RectTransform, adding one if it has none.
    static RectTransform& Of(GameObject& object);

    void Read(Fields& f) override;

    glm::vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(glm::vec2 v) { anchorMin = v; }
    glm::vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(glm::vec2 v) { anchorMax = v; }
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(glm::vec2 v) { sizeDelta = v; }
    glm::vec2 Pivot() const { return pivot; }
    void SetPivot(glm::vec2 v) { pivot = v; }
    // Stored in the Transform's local position (x, y).
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 v);
    glm::vec2 LocalScale() const;  // the Transform's local scale x, y

    // Anchors (0,0)-(1,1), size 0, anchored position 0: fills the parent.
    void Stretch();

    // Layout against the current screen size and the parents' rectangles.
    UIFrame Frame() const;
    // The rectangle's size in canvas units (before any scale).
    glm::vec2 RectSize() const { return Frame().RectSize(); }
    // The pixel rectangle on screen (the bounds of the corners when rotated).
    UIRect ScreenRect() const { return Frame().Bounds(); }
    bool ContainsScreenPoint(glm::vec2 p) const { return Frame().Contains(p); }

private:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 pivot{0.5f};
};

namespace ui_layout {
struct Layout {
    glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}, sizeDelta{0.0f}, pivot{0.5f};
};
// The frame of `object` inside its parent's frame.
UIFrame ChildFrame(const UIFrame& parent, const GameObject& object);
// The frame of any object: the canvas frame for a root canvas, otherwise laid
// out down from its root canvas (or from the whole screen, for an object
// outside every canvas).
UIFrame FrameOf(const GameObject& object);
// The whole screen in pixels, as a frame.
UIFrame ScreenFrame();
}  // namespace ui_layout

}  // namespace ec
