#include "engine/ui/UI.h"

#include <algorithm>
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace ec {
namespace {

void Collect(const Canvas& canvas, const GameObject& object, const UIFrame& frame, std::vector<UIDrawItem>& out) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->IsActiveAndEnabled()) out.push_back(UIDrawItem{&canvas, g, frame, frame.Corners()});
    }
    for (const Transform* child : object.transform().Children())
        Collect(canvas, child->gameObject(), ui_layout::ChildFrame(frame, child->gameObject()), out);
}

}  // namespace

std::vector<const Canvas*> UI::Canvases() {
    std::vector<const Canvas*> out;
    TheWorld().ForEachActiveComponent([&out](Component& c) {
        if (const auto* canvas = dynamic_cast<const Canvas*>(&c); canvas && canvas->IsRootCanvas()) out.push_back(canvas);
    });
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return out;
}

std::vector<UIDrawItem> UI::DrawList() {
    std::vector<UIDrawItem> out;
    for (const Canvas* canvas : Canvases()) Collect(*canvas, canvas->gameObject(), canvas->Frame(), out);
    return out;
}

std::vector<const Graphic*> UI::RaycastAll(glm::vec2 p) {
    std::vector<const Graphic*> out;
    const auto items = DrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->RaycastTarget() && it->frame.Contains(p)) out.push_back(it->graphic);
    return out;
}

Button* UI::ButtonAt(glm::vec2 p) {
    const auto items = DrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->RaycastTarget() || !it->frame.Contains(p)) continue;
        // The topmost target decides: its nearest button, or none (it blocks).
        for (const Transform* t = &it->graphic->transform(); t; t = t->Parent())
            for (const auto& c : t->gameObject().Components())
                if (auto* b = dynamic_cast<Button*>(c.get()); b && b->IsActiveAndEnabled()) return b;
        return nullptr;
    }
    return nullptr;
}

void UI::ProcessInput() { UIEventSystem::Process(); }

}  // namespace ec
