// Opaque meshes that stay as they are, merged: after a scene load, the mesh
// renderers that neither moved nor changed their look between its first two
// draws have their triangles put into world space, with their material per
// vertex, one vertex buffer per lit program and culling, drawn in one call
// each (the Room's furniture: a hundred unique meshes, which instancing
// cannot join). A member that later moves, changes its mesh, material or
// highlight, or stops being drawn (disabled, destroyed) leaves its batch for
// good (until the next load) and is drawn as before; its batch is rebuilt
// without it in the same frame. Objects that appear after the load are never
// merged. Internal to engine/gl (SceneDraw.cpp draws the batches).
//
// Not here: transparent or blended meshes (drawn in their own order or with
// their own vertices), culling a batch's members one by one.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>
#include <glm/glm.hpp>
#include "engine/gl/GlUtil.h"
#include "engine/render/MeshRenderer.h"

namespace ec::render {

// One merged draw.
struct MergedBatch {
    int features = 0;
    bool doubleSided = false;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    int members = 0;
    glm::vec3 centre{0.0f};  // bounding sphere, world space
    float radius = 0.0f;
    // Each member's world-space box, min then max: which lights reach the
    // batch is asked member by member (SceneDraw.cpp).
    std::vector<glm::vec3> memberBoxes;
};

class StaticBatches {
public:
    StaticBatches() = default;
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;

    // Before a draw's loop over the mesh renderers: a new scene load starts
    // over.
    void BeginFrame(int loadCount);
    // True when `r` (drawn at `model`, opaque, not blended) is drawn by a
    // merged batch this frame; false when the caller draws it.
    bool Claims(const MeshRenderer& r, const std::shared_ptr<const MeshData>& mesh, const glm::mat4& model);
    // After the loop: merges what proved still, drops members not drawn this
    // frame, rebuilds the batches that lost one. `view` orders a new batch's
    // members near to far.
    void EndFrame(const glm::mat4& view);
    const std::vector<MergedBatch>& Batches() const { return batches_; }
    // Gives the GL objects back (the context is still current).
    void Release();

private:
    enum class Phase { Collect, Confirm, Steady };
    struct Member {
        std::weak_ptr<void> alive;
        std::shared_ptr<const MeshData> mesh;
        glm::mat4 model{1.0f};
        Material material;
        float highlight = 0.0f;
        std::uint64_t seen = 0;  // the last frame it was drawn unchanged
        int batch = -1;          // in batches_ once merged; -1 before
        bool dropped = false;
    };

    void Build(const glm::mat4& view);
    void Rebuild(int batch);
    void Upload(MergedBatch& b, const std::vector<const Member*>& members);
    void Drop(Member& m);

    Phase phase_ = Phase::Collect;
    int loadCount_ = -1;
    std::uint64_t frame_ = 0;
    std::unordered_map<const MeshRenderer*, Member> members_;
    std::vector<MergedBatch> batches_;
    std::vector<bool> dirty_;  // by batch
    std::vector<std::vector<const Member*>> order_;  // each batch's members, near to far when built
    GLuint identity_ = 0;  // one instance of identity matrices, for the instanced attributes
    std::vector<float> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace ec::render
