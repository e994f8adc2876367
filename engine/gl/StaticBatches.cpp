/*
 * Merges still, opaque meshes into world-space buffers, one per feature set and sidedness. Each
 * draw must run BeginFrame, then Claims for the renderers it draws, then EndFrame. The first draw
 * after a load collects candidates, the second confirms they are unchanged and ends by building
 * the batches, and later draws only shrink them. Claims marks what has changed and EndFrame does
 * the uploads, so in a steady frame the buffers agree with the answers of Claims only after
 * EndFrame.
 */
#include "engine/gl/StaticBatches.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_inverse.hpp>
#include "engine/gl/RendererState.h"

namespace ec::render {
namespace {

// Per vertex: world position, world normal (the normal matrix applied, not
// renormalised, as the instanced path leaves it), the object-space position
// (w 0; see aLocal in kLitVertex) and the 20 material floats.
constexpr std::size_t kFloats = 3 + 3 + 4 + kMaterialFloats;

// Exact comparison, since merged vertices hold a copy of the material. A field added to Material
// that WriteMaterial uses must be compared here too, or changing it would leave old values in the
// batch.
bool SameLook(const Material& a, const Material& b) {
    return a.color == b.color && a.emission == b.emission && a.smoothness == b.smoothness && a.rim == b.rim &&
           a.noise == b.noise && a.noiseScale == b.noiseScale && a.unlit == b.unlit && a.doubleSided == b.doubleSided &&
           a.translucency == b.translucency && a.wetness == b.wetness && a.sheen == b.sheen &&
           a.highlightColor == b.highlightColor;
}

// View-space z of the mesh's bounding-box centre, the sort key in Build.
float Depth(const glm::mat4& view, const glm::mat4& model, const MeshData& mesh) {
    const glm::vec3 centre = glm::vec3(model * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
    return (view * glm::vec4(centre, 1.0f)).z;
}

}  // namespace

void StaticBatches::BeginFrame(int loadCount) {
    ++frame_;
    if (loadCount == loadCount_) return;
    // Releasing first empties order_, whose pointers lead into members_, before the members
    // themselves go. It deletes GL objects, so the context must be current here.
    Release();
    members_.clear();
    loadCount_ = loadCount;
    phase_ = Phase::Collect;
}

// Not a plain query: it also records candidates, stamps members as seen and drops changed ones. A
// member that is not passed in during a steady frame leaves its batch.
bool StaticBatches::Claims(const MeshRenderer& r, const std::shared_ptr<const MeshData>& mesh, const glm::mat4& model) {
    auto it = members_.find(&r);
    if (it == members_.end()) {
        // New members are taken during the Collect draw alone; a renderer first met later stays
        // unmerged until the next load.
        if (phase_ == Phase::Collect && !mesh->indices.empty() && mesh->blendShapes.empty() && !r.material.Transparent())
            members_.emplace(&r, Member{r.AliveToken(), mesh, model, r.material, r.Highlight(), frame_, -1, false});
        return false;
    }
    Member& m = it->second;
    if (m.dropped) return false;
    // A destroyed member's address may hold a new renderer by now.
    if (m.alive.expired() || m.mesh != mesh || m.model != model || m.highlight != r.Highlight() ||
        !SameLook(m.material, r.material)) {
        Drop(m);
        return false;
    }
    // EndFrame compares this stamp with the frame number to find members that were not drawn.
    m.seen = frame_;
    // The batch is still -1 during the Confirm draw, so the caller draws the renderer itself that
    // time.
    return m.batch >= 0;
}

// Only marks the batch, so several members dropped in one frame cost a single upload. Before
// Build, batch is -1 and dirty_ has no entry to set.
void StaticBatches::Drop(Member& m) {
    m.dropped = true;
    if (m.batch >= 0) dirty_[static_cast<std::size_t>(m.batch)] = true;
}

void StaticBatches::EndFrame(const glm::mat4& view) {
    switch (phase_) {
    case Phase::Collect:
        phase_ = Phase::Confirm;
        return;
    case Phase::Confirm:
        Build(view);
        phase_ = Phase::Steady;
        return;
    case Phase::Steady:
        break;
    }
    for (auto& [r, m] : members_)
        if (!m.dropped && m.batch >= 0 && m.seen != frame_) Drop(m);
    // Comes after the loop that drops unseen members, so their triangles vanish in the same frame.
    for (std::size_t b = 0; b < batches_.size(); ++b)
        if (dirty_[b]) Rebuild(static_cast<int>(b));
}

void StaticBatches::Build(const glm::mat4& view) {
    // Still since the first draw: the members. Grouped by program and culling.
    std::vector<std::pair<float, Member*>> still;
    for (auto& [r, m] : members_) {
        // Dropping here is final until the next load, even if the renderer is drawn again later.
        if (m.dropped || m.seen != frame_) {
            m.dropped = true;
            continue;
        }
        still.emplace_back(Depth(view, m.model, *m.mesh), &m);
    }
    // Sorting before grouping gives each batch's list, and so its index buffer, the same ascending
    // order of view z.
    std::sort(still.begin(), still.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_map<int, int> batchOf;  // features * 2 + double-sided
    for (const auto& [depth, m] : still) {
        const int features = FeaturesOf(m->material);
        // Features 5 gives key 10 single-sided and 11 double-sided, so the two never share a
        // batch.
        const int key = features * 2 + (m->material.doubleSided ? 1 : 0);
        auto [it, added] = batchOf.emplace(key, static_cast<int>(batches_.size()));
        if (added) {
            MergedBatch b;
            b.features = features;
            b.doubleSided = m->material.doubleSided;
            batches_.push_back(b);
            order_.emplace_back();
        }
        m->batch = it->second;
        // These pointers stay valid because unordered_map does not move its elements when it
        // rehashes.
        order_[static_cast<std::size_t>(it->second)].push_back(m);
    }
    dirty_.assign(batches_.size(), false);
    if (batches_.empty()) return;
    glGenBuffers(1, &identity_);
    glBindBuffer(GL_ARRAY_BUFFER, identity_);
    // Three rows of four floats for the model matrix, then three rows of three for the normal
    // matrix: 12 + 9 = 21.
    constexpr std::array<float, 21> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    glBufferData(GL_ARRAY_BUFFER, sizeof kIdentity, kIdentity.data(), GL_STATIC_DRAW);
    for (std::size_t b = 0; b < batches_.size(); ++b) Upload(batches_[b], order_[b]);
}

// The remaining members keep their order. A batch that loses its last member keeps its slot with
// indexCount 0, because Member::batch holds indexes into batches_.
void StaticBatches::Rebuild(int batch) {
    const auto b = static_cast<std::size_t>(batch);
    dirty_[b] = false;
    std::vector<const Member*>& members = order_[b];
    members.erase(std::remove_if(members.begin(), members.end(), [](const Member* m) { return m->dropped; }), members.end());
    Upload(batches_[b], members);
}

void StaticBatches::Upload(MergedBatch& b, const std::vector<const Member*>& members) {
    vertices_.clear();
    indices_.clear();
    glm::vec3 lo{0.0f}, hi{0.0f};
    b.memberBoxes.clear();
    for (const Member* m : members) {
        glm::vec3 memberLo{0.0f}, memberHi{0.0f};
        const MeshData& mesh = *m->mesh;
        // Keeps normals perpendicular to surfaces under uneven scaling, where the model matrix
        // itself would tilt them.
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(m->model));
        std::array<float, kMaterialFloats> material{};
        WriteMaterial(m->material, m->highlight, material.data());
        // Vertices written so far. After a first member of 100 vertices the next has base 100, and
        // its index 5 becomes 105.
        const auto base = static_cast<std::uint32_t>(vertices_.size() / kFloats);
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            const glm::vec3& p = mesh.positions[i];
            const glm::vec3 w = glm::vec3(m->model * glm::vec4(p, 1.0f));
            const glm::vec3 n = normal * mesh.normals[i];
            // Starts the box at the first vertex; starting at the origin would stretch it to
            // include a point no mesh may touch.
            if (vertices_.empty()) lo = hi = w;
            if (i == 0) memberLo = memberHi = w;
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
            memberLo = glm::min(memberLo, w);
            memberHi = glm::max(memberHi, w);
            vertices_.insert(vertices_.end(), {w.x, w.y, w.z, n.x, n.y, n.z, p.x, p.y, p.z, 0.0f});
            vertices_.insert(vertices_.end(), material.begin(), material.end());
        }
        // Added for a member without vertices too, so member i stays at entries 2i and 2i + 1.
        b.memberBoxes.insert(b.memberBoxes.end(), {memberLo, memberHi});
        // A mirrored object's triangles turn the other way once in world space.
        const bool mirrored = glm::determinant(glm::mat3(m->model)) < 0.0f;
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const std::uint32_t a = mesh.indices[t], c1 = mesh.indices[t + 1], c2 = mesh.indices[t + 2];
            indices_.insert(indices_.end(), {base + a, base + (mirrored ? c2 : c1), base + (mirrored ? c1 : c2)});
        }
    }
    b.members = static_cast<int>(members.size());
    b.indexCount = static_cast<GLsizei>(indices_.size());
    b.centre = (lo + hi) * 0.5f;
    // Half the box's diagonal: a box of 6 x 8 x 0 gives radius 5.
    b.radius = glm::length(hi - lo) * 0.5f;
    // A rebuild skips this part: the attribute pointers name the buffer objects, so refilling
    // those keeps them valid.
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        constexpr auto stride = static_cast<GLsizei>(kFloats * sizeof(float));
        auto at = [](std::size_t floats) { return reinterpret_cast<const void*>(floats * sizeof(float)); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(3));
        glEnableVertexAttribArray(kLocalAttribute);
        glVertexAttribPointer(kLocalAttribute, 4, GL_FLOAT, GL_FALSE, stride, at(6));
        for (GLuint a = 0; a < 5; ++a) {  // the material (locations 9 to 13), per vertex
            glEnableVertexAttribArray(9 + a);
            glVertexAttribPointer(9 + a, 4, GL_FLOAT, GL_FALSE, stride, at(10 + 4 * a));
        }
        // The instanced model and normal rows (locations 3 to 8): identity.
        glBindBuffer(GL_ARRAY_BUFFER, identity_);
        constexpr GLint sizes[] = {4, 4, 4, 3, 3, 3};
        std::size_t offset = 0;
        for (GLuint a = 0; a < 6; ++a) {
            glEnableVertexAttribArray(3 + a);
            glVertexAttribPointer(3 + a, sizes[a], GL_FLOAT, GL_FALSE, 0, at(offset));
            // Advances per instance, so all vertices read the same identity row instead of
            // stepping on to the next one.
            glVertexAttribDivisor(3 + a, 1);
            offset += static_cast<std::size_t>(sizes[a]);
        }
        // The index buffer binding is stored in the vertex array, so it must be made while b.vao
        // is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    }
    glBindVertexArray(b.vao);
    // The vertex array does not restore this binding. After the setup above identity_ is still
    // bound, and the upload would overwrite it.
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void StaticBatches::Release() {
    for (MergedBatch& b : batches_) {
        if (b.vbo) glDeleteBuffers(1, &b.vbo);
        if (b.ibo) glDeleteBuffers(1, &b.ibo);
        if (b.vao) glDeleteVertexArrays(1, &b.vao);
    }
    if (identity_) glDeleteBuffers(1, &identity_);
    identity_ = 0;
    batches_.clear();
    dirty_.clear();
    order_.clear();
    // With batch -1 and dropped set, Claims answers false and the caller draws these renderers
    // itself until the next load.
    for (auto& [r, m] : members_) m.batch = -1, m.dropped = true;
}

}  // namespace ec::render
