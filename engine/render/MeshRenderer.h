// Draws a procedural mesh (MeshFactory) with a simple material. The mesh is
// made when the fields are read (headless too: a MeshCollider on the same
// object collides with these very triangles, scaled by the object's scale).
// A BlendShapes component on the same object moves the drawn vertices.
//
//   {"type": "MeshRenderer", "mesh": {"shape": "capsule", "radius": 0.1, "height": 0.5},
//    "color": [0.9, 0.7, 0.6, 1], "smoothness": 0.3, "emission": [0, 0, 0]}
//   "mesh": "sphere" is short for {"shape": "sphere"}.
//
// Material: colour (RGBA; alpha below 1 draws in the transparent pass, after
// every opaque mesh, far to near), emission (RGB added unlit), smoothness
// (0 matte .. 1 glossy highlight), rim (a soft light at grazing angles, for
// skin), noise (colour mottling 0..1 at noiseScale per unit, in object space),
// unlit (colour only), doubleSided (both faces drawn and lit), translucency
// (light scattered under skin), wetness (a sharp wet glint), sheen (a pearly
// grazing sheen), highlightColor (the reach highlight's colour).
//
// SetHighlight(amount 0..1) marks the object at runtime (an element within an
// instrument's reach): a glowing rim of highlightColor and a slight
// brightening, in proportion; 0 is none.
#pragma once
#include <memory>
#include "engine/scene/TriangleMesh.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshFactory.h"
#include "engine/scene/Component.h"

namespace ec {

struct Material {
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    float smoothness = 0.3f;
    float rim = 0.0f;
    float noise = 0.0f;
    float noiseScale = 8.0f;
    bool unlit = false;
    bool doubleSided = false;
    float translucency = 0.0f;
    float wetness = 0.0f;
    float sheen = 0.0f;
    glm::vec3 highlightColor{1.0f, 0.9f, 0.45f};

    bool Transparent() const { return color.a < 0.999f; }
    void Read(Fields& f);
};

class MeshRenderer : public Component, public TriangleMeshSource {
    EC_COMPONENT(MeshRenderer)
public:
    Material material;

    void Read(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    const MeshParams& Params() const { return params_; }
    // Makes (or takes from the cache) the mesh for these parameters; a bad
    // set logs one error and leaves no mesh.
    void SetMesh(const MeshParams& params);
    // A mesh made by code.
    void SetMesh(std::shared_ptr<const MeshData> mesh);
    const std::shared_ptr<const MeshData>& SharedMesh() const;
    std::shared_ptr<const TriangleMesh> SharedTriangleMesh() const override { return SharedMesh(); }

    glm::vec4 Color() const { return material.color; }
    void SetColor(const glm::vec4& c) { material.color = c; }

    // The reach highlight, kept within 0..1.
    void SetHighlight(float amount);
    float Highlight() const { return highlight_; }

private:
    MeshParams params_;
    mutable std::shared_ptr<const MeshData> mesh_;
    mutable bool made_ = false;
    float highlight_ = 0.0f;
};

}  // namespace ec
