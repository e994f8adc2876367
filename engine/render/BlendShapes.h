// Blend-shape weights for the mesh of the MeshRenderer on the same object,
// like a skinned mesh's: weight 0 draws the base shape, 100 the full offset of
// that blend shape (MeshFactory makes them with the mesh). Weights are kept
// from 0 to 100. Drawing only: the physics sees the base shape.
//
//   {"type": "BlendShapes", "weights": [0]}
//   blendShapes.SetBlendShapeWeight(0, 40.0f);
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>
#include "engine/scene/Component.h"

namespace ec {

struct MeshData;

class BlendShapes : public Component {
    EC_COMPONENT(BlendShapes)
public:
    static constexpr int kMaxBlendShapes = 64;

    void Read(Fields& f) override;

    // Out-of-range indices are ignored (one warning per component).
    void SetBlendShapeWeight(int index, float weight);
    // 0 for an index that has no weight.
    float GetBlendShapeWeight(int index) const;
    // From the mesh of the object's MeshRenderer (0 without one).
    int BlendShapeCount() const;
    int GetBlendShapeIndex(std::string_view name) const;

    const std::vector<float>& Weights() const { return weights_; }
    // Changes whenever a weight changes (the renderer re-blends then).
    std::uint64_t Version() const { return version_; }

private:
    const MeshData* Mesh() const;

    std::vector<float> weights_;
    std::uint64_t version_ = 1;
    bool warned_ = false;
};

}  // namespace ec
