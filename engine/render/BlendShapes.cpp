/*
 * Stores blend weights by index and raises a version number when they change, so a reader can
 * compare versions instead of weights. The list may be shorter than the mesh's set of shapes, and
 * a missing entry counts as 0. Mesh facts are looked up through the MeshRenderer at each call and
 * never cached, so a swapped mesh is seen at once.
 */
#include "engine/render/BlendShapes.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace ec {

EC_REGISTER_COMPONENT(BlendShapes);

void BlendShapes::Read(Fields& f) {
    std::vector<float> w;
    f("weights", w);
    if (w.size() > static_cast<std::size_t>(kMaxBlendShapes)) f.Fail("weights", "has more weights than blend shapes can be");
    // Kept as authored: the mesh may be read after this component.
    for (float& v : w) v = std::isfinite(v) ? std::clamp(v, 0.0f, 100.0f) : 0.0f;
    weights_ = std::move(w);
    ++version_;
}

const MeshData* BlendShapes::Mesh() const {
    const auto* r = GetGameObject().GetComponent<MeshRenderer>();
    return r ? r->SharedMesh().get() : nullptr;
}

void BlendShapes::SetBlendShapeWeight(int index, float weight) {
    const MeshData* mesh = Mesh();
    // Without a mesh the fixed maximum is the limit, so weights can be set before the mesh exists.
    const int limit = mesh ? static_cast<int>(mesh->blendShapes.size()) : kMaxBlendShapes;
    if (index < 0 || index >= limit) {
        if (!warned_) log::Warn("'{}' has no blend shape {}", GetGameObject().Name(), index);
        warned_ = true;
        return;
    }
    if (!std::isfinite(weight)) return;
    weight = std::clamp(weight, 0.0f, 100.0f);
    // Grows just far enough: index 3 on an empty list makes four entries, the first three at 0.
    if (static_cast<std::size_t>(index) >= weights_.size()) weights_.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    // Compared after clamping, so asking for 150 when 100 is stored leaves the version alone.
    if (weights_[static_cast<std::size_t>(index)] == weight) return;
    weights_[static_cast<std::size_t>(index)] = weight;
    ++version_;
}

float BlendShapes::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= weights_.size()) return 0.0f;
    return weights_[static_cast<std::size_t>(index)];
}

int BlendShapes::BlendShapeCount() const {
    const MeshData* mesh = Mesh();
    return mesh ? static_cast<int>(mesh->blendShapes.size()) : 0;
}

int BlendShapes::GetBlendShapeIndex(std::string_view name) const {
    const MeshData* mesh = Mesh();
    return mesh ? mesh->BlendShapeIndex(name) : -1;
}

}  // namespace ec
