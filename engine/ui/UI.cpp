#include "engine/ui/UI.h"

#include <algorithm>
#include "engine/core/RunState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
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
    for (const Transform* child : object.GetTransform().Children())
        Collect(canvas, child->GetGameObject(), ui_layout::ChildFrame(frame, child->GetGameObject()), out);
}

// Lists kept for hit tests and drawing, so that neither allocates once warm.
struct UIScratch {
    std::vector<const Canvas*> canvases;
    std::vector<UIDrawItem> items;  // hit tests
    std::vector<UIDrawItem> drawn;  // DrawList()
    int preparedLoad = -1;          // the scene load the lists have room for (SceneManager::LoadCount)
};
UIScratch& Scratch() { return RunState::Get<UIScratch>(); }

// After a load, room for every graphic and canvas of the world, shown or not:
// a screen or popup first shown in play then allocates nothing.
void MakeRoom(UIScratch& s) {
    if (s.preparedLoad == SceneManager::LoadCount()) return;
    s.preparedLoad = SceneManager::LoadCount();
    std::size_t graphics = 0, canvases = 0;
    for (const auto& o : TheWorld().Objects())
        for (const auto& c : o->Components()) {
            graphics += dynamic_cast<const Graphic*>(c.get()) != nullptr;
            canvases += GameObject::As<const Canvas>(c.get()) != nullptr;
        }
    s.items.reserve(graphics);
    s.drawn.reserve(graphics);
    s.canvases.reserve(canvases);
}

void CanvasesInto(std::vector<const Canvas*>& out) {
    out.clear();
    TheWorld().ForEachActiveComponent([&out](Component& c) {
        if (const auto* canvas = GameObject::As<const Canvas>(&c); canvas && canvas->IsRootCanvas()) out.push_back(canvas);
    });
    // Stable, and in place (a stable_sort would take a buffer): there are few canvases.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->SortingOrder() < out[j - 1]->SortingOrder(); --j) std::swap(out[j], out[j - 1]);
}

void DrawListInto(std::vector<UIDrawItem>& out) {
    MakeRoom(Scratch());
    auto& canvases = Scratch().canvases;
    CanvasesInto(canvases);
    out.clear();
    for (const Canvas* canvas : canvases) Collect(*canvas, canvas->GetGameObject(), canvas->Frame(), out);
}

}  // namespace

std::vector<const Canvas*> UI::Canvases() {
    std::vector<const Canvas*> out;
    CanvasesInto(out);
    return out;
}

const std::vector<UIDrawItem>& UI::DrawList() {
    auto& out = Scratch().drawn;
    DrawListInto(out);
    return out;
}

std::vector<const Graphic*> UI::RaycastAll(glm::vec2 p) {
    std::vector<const Graphic*> out;
    auto& items = Scratch().items;
    DrawListInto(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->RaycastTarget() && it->frame.Contains(p)) out.push_back(it->graphic);
    return out;
}

Button* UI::ButtonAt(glm::vec2 p) {
    auto& items = Scratch().items;
    DrawListInto(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->RaycastTarget() || !it->frame.Contains(p)) continue;
        // The topmost target decides: its nearest button, or none (it blocks).
        for (const Transform* t = &it->graphic->GetTransform(); t; t = t->Parent())
            for (const auto& c : t->GetGameObject().Components())
                if (auto* b = dynamic_cast<Button*>(c.get()); b && b->IsActiveAndEnabled()) return b;
        return nullptr;
    }
    return nullptr;
}

void UI::ProcessInput() {
    MakeRoom(Scratch());  // in the frame after a load, before any touch needs the lists
    UIEventSystem::Process();
}

}  // namespace ec
