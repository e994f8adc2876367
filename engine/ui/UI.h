// The UI layer's facade: what is drawn, in which order, where touches land,
// and the per-frame touch processing.
//
// Draw order: root canvases by ascending sortingOrder (equal orders in
// creation order); inside a canvas, depth first in hierarchy order (an
// object before its children, siblings in sibling order, several graphics on
// one object in component order). Only graphics that are active and enabled
// under an active and enabled root canvas are drawn or hit. The last drawn is
// the topmost.
//
// Everything is computed on demand from the objects (no retained UI tree), so
// it always reflects this moment's state, and works headless.
#pragma once
#include <array>
#include <vector>
#include <glm/glm.hpp>
#include "engine/ui/UITypes.h"

namespace ec {

class Button;
class Canvas;
class GameObject;
class Graphic;

// One graphic to draw, with its layout already done.
struct UIDrawItem {
    const Canvas* canvas = nullptr;   // its root canvas
    const Graphic* graphic = nullptr; // an Image or a Text (see Graphic::Kind)
    UIFrame frame;                    // its rect and the map to pixels
    std::array<glm::vec2, 4> corners; // pixels: bottom-left, top-left, top-right, bottom-right
};

class UI {
public:
    // Root canvases in draw order.
    static std::vector<const Canvas*> Canvases();
    // The UI's own list, refilled in place (no allocation once warm); valid
    // until the next call.
    static const std::vector<UIDrawItem>& DrawList();
    // Raycast-target graphics under a pixel, topmost first.
    static std::vector<const Graphic*> RaycastAll(glm::vec2 screenPoint);
    // The button a touch at that pixel would reach (interactable or not), or null.
    static Button* ButtonAt(glm::vec2 screenPoint);

    // Per frame, after Input::BeginFrame: presses and clicks of this frame's
    // touches. Runs once per frame; further calls in the same frame do nothing.
    static void ProcessInput();
};

}  // namespace ec
