/*
 * Turns anchors, size, pivot and the Transform's local pose into a UIFrame: a rectangle measured
 * from the pivot, plus a matrix that takes it to screen pixels. FrameOf climbs the parents to find
 * where layout starts, then ChildFrame runs level by level on the way down, each result feeding
 * the next. A frame is a snapshot: it goes stale once a Transform, an anchor or the screen size
 * changes. Contains runs the matrix backwards to test a pixel.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace ec {

EC_REGISTER_COMPONENT(RectTransform);

bool UIFrame::Contains(glm::vec2 screenPoint) const {
    const float det = toScreen[0][0] * toScreen[1][1] - toScreen[1][0] * toScreen[0][1];
    // A zero scale or an edge-on rotation flattens the rectangle to a line or point; the matrix
    // then has no inverse, so nothing can hit it.
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec2 local(glm::inverse(toScreen) * glm::vec3(screenPoint, 1.0f));
    return local.x >= rectMin.x && local.y >= rectMin.y && local.x <= rectMax.x && local.y <= rectMax.y;
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

void RectTransform::Read(Fields& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("sizeDelta", sizeDelta);
    f("pivot", pivot);
    // The position lives in the Transform, not in a member, so it goes through a temporary;
    // without the field the Transform is left untouched.
    if (f.Has("anchoredPosition")) {
        glm::vec2 p = AnchoredPosition();
        f("anchoredPosition", p);
        SetAnchoredPosition(p);
    }
}

glm::vec2 RectTransform::AnchoredPosition() const { return glm::vec2(GetTransform().LocalPosition()); }

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    const glm::vec3 p = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({v.x, v.y, p.z});
}

glm::vec2 RectTransform::LocalScale() const { return glm::vec2(GetTransform().LocalScale()); }

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    SetAnchoredPosition(glm::vec2(0.0f));
}

UIFrame RectTransform::Frame() const { return ui_layout::FrameOf(GetGameObject()); }

namespace ui_layout {

UIFrame ScreenFrame() {
    UIFrame f;
    f.rectMax = glm::vec2(Input::ScreenSize());
    return f;
}

UIFrame ChildFrame(const UIFrame& parent, const GameObject& object) {
    Layout l;
    if (const auto* rt = object.GetComponent<RectTransform>())
        l = Layout{rt->AnchorMin(), rt->AnchorMax(), rt->SizeDelta(), rt->Pivot()};
    const Transform& t = object.GetTransform();
    const glm::vec2 parentSize = parent.rectMax - parent.rectMin;
    // Along one axis, with a parent from 0 to 200, both anchors 0.5, sizeDelta 100, pivot 0.5 and
    // local position 10: size is 100, pivotAt 110, and the rectangle runs -50..50 about it,
    // covering 60..160 of the parent.
    const glm::vec2 aMin = parent.rectMin + parentSize * l.anchorMin;
    const glm::vec2 aMax = parent.rectMin + parentSize * l.anchorMax;
    const glm::vec2 size = (aMax - aMin) + l.sizeDelta;
    const glm::vec2 pivotAt = aMin + (aMax - aMin) * l.pivot + glm::vec2(t.LocalPosition());

    // Rotation projected onto the screen plane, then scale along the local axes.
    const glm::mat3 r = glm::mat3_cast(t.LocalRotation());
    const glm::vec3 s = t.LocalScale();
    glm::mat3 local(1.0f);
    // Dropping z foreshortens a tilted axis: 60 degrees about y halves the drawn width.
    local[0] = glm::vec3(r[0][0] * s.x, r[0][1] * s.x, 0.0f);
    local[1] = glm::vec3(r[1][0] * s.y, r[1][1] * s.y, 0.0f);
    local[2] = glm::vec3(pivotAt, 1.0f);

    UIFrame f;
    f.toScreen = parent.toScreen * local;
    f.rectMin = -l.pivot * size;
    f.rectMax = (glm::vec2(1.0f) - l.pivot) * size;
    return f;
}

UIFrame FrameOf(const GameObject& object) {
    // One walk up: the frame starts at the outermost canvas of the chain (the
    // root canvas), or at the screen when there is none, and each object
    // below it places its child.
    constexpr std::size_t kDeep = 32;
    const GameObject* chain[kDeep];
    std::size_t n = 0, top = kDeep;
    const Canvas* root = nullptr;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (n == kDeep) {  // deeper than any layout: placed from its parent's frame
            const Transform* parent = object.GetTransform().Parent();
            return ChildFrame(parent ? FrameOf(parent->GetGameObject()) : ScreenFrame(), object);
        }
        chain[n] = &t->GetGameObject();
        // No break here: a canvas found higher up replaces this one, so the outermost wins.
        if (const auto* canvas = chain[n]->GetComponent<Canvas>()) {
            root = canvas;
            top = n;
        }
        ++n;
    }
    UIFrame f = root ? root->Frame() : ScreenFrame();
    // Starts just below the root canvas, whose own frame is already in f; without a canvas it
    // includes the topmost object. For the root canvas itself top is 0 and the loop does not run.
    for (std::size_t i = root ? top : n; i-- > 0;) f = ChildFrame(f, *chain[i]);
    return f;
}

}  // namespace ui_layout
}  // namespace ec
