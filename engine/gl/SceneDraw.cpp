// The 3D pass: the main camera's view of every active mesh renderer, contact
// shadow, line renderer and particle system. Opaque meshes first, instanced:
// objects sharing a mesh (and its culling) are one draw call (back faces
// culled unless double-sided); then the contact shadows in one call; then
// transparent meshes far to near, then lines and particles (depth tested, not
// written). Blend shapes are applied on the CPU and uploaded only when a
// weight changed; a re-blended object is a batch of its own.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include "engine/render/BlendShapes.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderLists.h"
#include "engine/render/RenderSettings.h"
#include "engine/gl/RendererState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace ec::render {
namespace {

constexpr std::size_t kVertexFloats = 8;  // position, normal, uv
constexpr GLuint kFirstInstanceAttribute = 3, kLastInstanceAttribute = 13;
constexpr std::uint64_t kNeverBlended = ~std::uint64_t{0};  // a copy made before its first blend

glm::vec3 Linear(const glm::vec3& c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); }

void Interleave(const MeshData& m, std::vector<float>& out) {
    out.resize(m.positions.size() * kVertexFloats);
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        float* v = &out[i * kVertexFloats];
        v[0] = m.positions[i].x, v[1] = m.positions[i].y, v[2] = m.positions[i].z;
        v[3] = m.normals[i].x, v[4] = m.normals[i].y, v[5] = m.normals[i].z;
        v[6] = m.uvs[i].x, v[7] = m.uvs[i].y;
    }
}

void Destroy(GpuMesh& g) {
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    g = GpuMesh{};
}

void Upload(GpuMesh& g, const MeshData& m, const std::vector<float>& vertices, GLenum usage) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(kVertexFloats * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    for (GLuint a = kFirstInstanceAttribute; a <= kLastInstanceAttribute; ++a) {  // pointed at per batch
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.indices.size());
}

GpuMesh& StaticMesh(State& s, const std::shared_ptr<const MeshData>& m) {
    GpuMesh& g = s.meshes[m.get()];
    if (g.vao && !g.source.expired()) return g;
    if (g.vao) Destroy(g);  // the address now belongs to another mesh
    Interleave(*m, s.scratch);
    Upload(g, *m, s.scratch, GL_STATIC_DRAW);
    g.source = m;
    return g;
}

// A blended copy's buffers, made before its first blend.
void PrepareBlended(State& s, const BlendShapes& b, const std::shared_ptr<const MeshData>& m) {
    GpuMesh& g = s.blended[&b];
    if (g.vao) return;
    Interleave(*m, g.scratch);
    Upload(g, *m, g.scratch, GL_DYNAMIC_DRAW);
    g.owner = b.AliveToken();
    g.mesh = m.get();
    g.source = m;
    g.version = kNeverBlended;
}

// The mesh with the weights applied, or null when every weight is 0.
GpuMesh* BlendedMesh(State& s, const BlendShapes& b, const std::shared_ptr<const MeshData>& m) {
    bool any = false;
    const auto& w = b.Weights();
    for (std::size_t i = 0; i < w.size() && i < m->blendShapes.size(); ++i) any = any || w[i] > 0.0f;
    if (!any) return nullptr;
    GpuMesh& g = s.blended[&b];
    if (g.vao && (g.owner.expired() || g.mesh != m.get() || g.source.expired())) Destroy(g);
    if (g.vao && g.version == b.Version()) return &g;

    Interleave(*m, g.scratch);
    for (std::size_t k = 0; k < w.size() && k < m->blendShapes.size(); ++k) {
        const float f = w[k] / 100.0f;
        if (f <= 0.0f) continue;
        const BlendShape& shape = m->blendShapes[k];
        for (std::size_t i = 0; i < m->positions.size(); ++i) {
            float* v = &g.scratch[i * kVertexFloats];
            const glm::vec3 dp = shape.positionDeltas[i] * f, dn = shape.normalDeltas[i] * f;
            v[0] += dp.x, v[1] += dp.y, v[2] += dp.z;
            v[3] += dn.x, v[4] += dn.y, v[5] += dn.z;
        }
    }
    for (std::size_t i = 0; i < m->positions.size(); ++i) {
        float* v = &g.scratch[i * kVertexFloats];
        const glm::vec3 n{v[3], v[4], v[5]};
        const float len = glm::length(n);
        if (len > 1e-8f) v[3] = n.x / len, v[4] = n.y / len, v[5] = n.z / len;
    }
    if (!g.vao) {
        Upload(g, *m, g.scratch, GL_DYNAMIC_DRAW);
        g.owner = b.AliveToken();
        g.mesh = m.get();
        g.source = m;
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(g.scratch.size() * sizeof(float)), g.scratch.data());
    }
    g.version = b.Version();
    return &g;
}

struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]}, r1{m[0][1], m[1][1], m[2][1], m[3][1]},
            r2{m[0][2], m[1][2], m[2][2], m[3][2]}, r3{m[0][3], m[1][3], m[2][3], m[3][3]};
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool Sees(const glm::vec3& c, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
        return true;
    }
};

struct MeshItem {
    const MeshRenderer* renderer;
    GpuMesh* gpu;
    glm::mat4 model;
    float depth;
    bool mirrored;
    int features;
    glm::vec3 centre;  // bounding sphere, world space; a radius below 0: not known
    float radius;
};

// The frame's lights and ambient as the lit programs take them.
struct FrameLights {
    int count = 0;
    std::array<glm::vec4, Light::kMaxLights> pos{}, dir{}, color{}, params{};
    std::array<float, Light::kMaxLights> reach{};  // how far a point or spot light reaches; 0: everywhere
    glm::vec3 sky{0.0f}, ground{0.0f}, eye{0.0f};
    glm::vec4 fog{0.0f};
    glm::mat4 viewProj{1.0f};
};

FrameLights GatherLights(const Camera& cam, const glm::mat4& viewProj) {
    FrameLights f;
    // Directional lights first, then the others that reach anywhere.
    std::array<const Light*, Light::kMaxLights> lights{};
    for (const Light* l : RenderLists::Get().lights)
        if (l->lightType == LightType::Directional && f.count < Light::kMaxLights) lights[static_cast<std::size_t>(f.count++)] = l;
    for (const Light* l : RenderLists::Get().lights)
        if (l->lightType != LightType::Directional && l->range > 0.0f && f.count < Light::kMaxLights)
            lights[static_cast<std::size_t>(f.count++)] = l;
    const int found = f.count;
    f.count = 0;
    for (int i = 0; i < found; ++i) {
        const Light& l = *lights[static_cast<std::size_t>(i)];
        const auto k = static_cast<std::size_t>(f.count);
        f.color[k] = glm::vec4(Linear(glm::vec3(l.color)) * std::max(0.0f, l.intensity), 0.0f);
        if (f.color[k] == glm::vec4(0.0f)) continue;  // adds exactly nothing anywhere
        f.count++;
        const glm::vec3 forward = glm::normalize(l.GetTransform().Forward());
        // One formula in the shader for every kind (see kLitFragment).
        if (l.lightType == LightType::Directional) {
            f.pos[k] = glm::vec4(-forward, 0.0f);
            f.params[k] = {0.0f, -2.0f, -1.0f, 0.0f};
        } else {
            f.pos[k] = glm::vec4(l.GetTransform().Position(), 1.0f);
            const float r = std::max(l.range, 1e-4f);
            f.params[k] = {1.0f / (r * r), -2.0f, -1.0f, 0.0f};
            // The falloff is exactly 0 from the range on; the margin covers the
            // shader's rounding of it and of interpolated positions.
            f.reach[k] = r * 1.001f + 1e-4f;
            if (l.lightType == LightType::Spot) {
                const float half = glm::radians(std::clamp(l.spotAngle, 0.1f, 179.0f)) * 0.5f;
                f.params[k].y = std::cos(half);
                f.params[k].z = std::cos(half * std::clamp(l.innerSpotAngle, 0.0f, 0.999f));
                if (f.params[k].z <= f.params[k].y) f.params[k].z = f.params[k].y + 1e-4f;
            }
        }
        f.dir[k] = glm::vec4(forward, 0.0f);
    }
    const Ambient a = RenderSettings::Current();
    f.sky = Linear(glm::vec3(a.sky)) * a.intensity;
    f.ground = Linear(glm::vec3(a.ground)) * a.intensity;
    f.fog = glm::vec4(Linear(glm::vec3(a.fogColor)), std::max(0.0f, a.fogDensity));
    f.eye = cam.GetTransform().Position();
    f.viewProj = viewProj;
    return f;
}

// Which of the frame's lights reach a box or a sphere (bit k: light k).
// Directional lights reach everything.
unsigned LightsReachingBox(const FrameLights& f, const glm::vec3& lo, const glm::vec3& hi) {
    unsigned mask = 0;
    for (int k = 0; k < f.count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const glm::vec3 p{f.pos[i]};
        const glm::vec3 d = p - glm::clamp(p, lo, hi);
        if (f.reach[i] <= 0.0f || glm::dot(d, d) < f.reach[i] * f.reach[i]) mask |= 1u << k;
    }
    return mask;
}
unsigned LightsReachingSphere(const FrameLights& f, const glm::vec3& centre, float radius) {
    if (radius < 0.0f) return (1u << f.count) - 1u;
    unsigned mask = 0;
    for (int k = 0; k < f.count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (f.reach[i] <= 0.0f || glm::distance(glm::vec3(f.pos[i]), centre) < f.reach[i] + radius) mask |= 1u << k;
    }
    return mask;
}

// The masks a draw is made with: the lights that reach it; behind the loader,
// when those are fewer than the frame's, all of them first as well, so that
// the program a later frame falls back to is built there too (see UseLit).
int LightSets(const State& s, const FrameLights& f, int features, unsigned reaching, std::array<unsigned, 2>& sets) {
    const unsigned all = (1u << f.count) - 1u;
    int n = 0;
    if (s.warmUp.active && !(features & kUnlit) && reaching != all) sets[static_cast<std::size_t>(n++)] = all;
    sets[static_cast<std::size_t>(n++)] = reaching;
    return n;
}

// Makes the program for these features current with the lights in `lights`
// (a mask of the frame's), in the frame's order so that each pixel sums the
// same terms in the same order as with all of them: a light left out adds
// exactly 0 there. The camera, ambient and fog are set once per scene draw.
bool UseLit(State& s, const FrameLights& f, int features, unsigned lights, GLuint& current) {
    if (features & kUnlit) lights = 0;
    const int needed = std::popcount(lights);
    // Behind the loader, the program this draw needs is built; later, one
    // already drawn with more lights serves until then (see DrawnLitFor).
    LitProgram* lit = s.warmUp.active || needed >= f.count ? nullptr : DrawnLitFor(s, needed, features);
    if (lit && lit->count > f.count) lit = nullptr;  // more lights than the frame has: worth building the right one
    if (!lit) lit = LitFor(s, needed, features);
    if (!lit) return false;
    if (lit->id != current) {
        glUseProgram(lit->id);
        current = lit->id;
    }
    if (lit->sceneSet != s.sceneDraws) {
        lit->sceneSet = s.sceneDraws;
        glUniformMatrix4fv(lit->viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
        glUniform3fv(lit->ambientSky, 1, glm::value_ptr(f.sky));
        glUniform3fv(lit->ambientGround, 1, glm::value_ptr(f.ground));
        glUniform4fv(lit->fog, 1, glm::value_ptr(f.fog));
        glUniform3fv(lit->cameraPos, 1, glm::value_ptr(f.eye));
    }
    if (lit->lightsSet == s.sceneDraws && lit->lights == lights) return true;
    const int slots = lit->count;
    lit->lightsSet = s.sceneDraws;
    lit->lights = lights;
    std::array<glm::vec4, Light::kMaxLights> pos{}, dir{}, color{}, params{};
    GLsizei n = 0;
    for (int k = 0; k < f.count; ++k) {
        if (!(lights >> k & 1u)) continue;
        const auto i = static_cast<std::size_t>(k), at = static_cast<std::size_t>(n++);
        pos[at] = f.pos[i], dir[at] = f.dir[i], color[at] = f.color[i], params[at] = f.params[i];
    }
    // A larger program's other slots: no colour, a direction (0, -2, -1: no
    // falloff, no cone) that keeps every term finite, so each adds exactly 0.
    for (; n < slots; ++n) params[static_cast<std::size_t>(n)] = {0.0f, -2.0f, -1.0f, 0.0f};
    if (n > 0) {
        glUniform4fv(lit->lightPos, n, glm::value_ptr(pos[0]));
        glUniform4fv(lit->lightDir, n, glm::value_ptr(dir[0]));
        glUniform4fv(lit->lightColor, n, glm::value_ptr(color[0]));
        glUniform4fv(lit->lightParams, n, glm::value_ptr(params[0]));
    }
    return true;
}

// One object of an instanced draw: what the lit shader reads per instance
// (see kLitVertex), in attribute order.
struct InstanceAttribute {
    GLuint index;
    GLint components;
};
constexpr std::array<InstanceAttribute, 11> kInstanceAttributes{{
    {3, 4}, {4, 4}, {5, 4},  // model rows
    {6, 3}, {7, 3}, {8, 3},  // normal matrix rows
    {9, 4},                  // colour
    {10, 4},                 // emission, unlit
    {11, 4},                 // smoothness, rim, noise, noise scale
    {12, 4},                 // highlight colour, amount
    {13, 4},                 // translucency, wetness, sheen
}};
constexpr std::size_t kInstanceFloats = 3 * 4 + 3 * 3 + kMaterialFloats;

void WriteInstance(const MeshItem& item, std::vector<float>& out) {
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
    for (int r = 0; r < 3; ++r)
        out.insert(out.end(), {item.model[0][r], item.model[1][r], item.model[2][r], item.model[3][r]});
    for (int r = 0; r < 3; ++r) out.insert(out.end(), {normal[0][r], normal[1][r], normal[2][r]});
    out.resize(out.size() + kMaterialFloats);
    WriteMaterial(item.renderer->material, item.renderer->Highlight(), &out[out.size() - kMaterialFloats]);
}

// Points the mesh's vertex array at instances from `first` on.
void BindInstances(State& s, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, s.instances.Id());
    constexpr auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    std::size_t offset = s.instanceBase + first * kInstanceFloats * sizeof(float);
    for (const InstanceAttribute& a : kInstanceAttributes) {
        glVertexAttribPointer(a.index, a.components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<std::size_t>(a.components) * sizeof(float);
    }
}

// Objects drawn in one call: the same vertices, culling and program.
struct Batch {
    GpuMesh* gpu;
    bool doubleSided;
    bool mirrored;
    int features;
    // Its objects: from `first` in SceneScratch::batched, and its instances
    // from `first` in the frame's instance buffer (the same order).
    std::size_t first = 0;
    std::size_t count = 0;
};

// A particle's quad, drawn far to near unless additive.
struct Sprite {
    glm::vec3 p;
    float half;
    glm::vec4 c;
    float depth;
};

// The scene draw's lists, kept between frames and refilled by each, so that
// a steady frame allocates nothing.
struct SceneScratch {
    std::vector<MeshItem> opaque, transparent;
    std::vector<Batch> opaqueBatches, transparentBatches;
    std::vector<const MeshItem*> batched;  // every batch's objects, batch after batch
    std::vector<std::size_t> batchOf;      // each opaque object's batch
    std::vector<std::pair<std::uint64_t, std::size_t>> slots;  // batch key -> opaque batch (open addressing)
    std::vector<glm::vec3> linePoints, lineLeft, lineRight;
    std::vector<glm::vec4> lineColors;
    std::vector<Sprite> sprites;
};

SceneScratch& Scratch() {
    static SceneScratch scratch;
    return scratch;
}

constexpr std::size_t kFloatsPerSprite = 6 * 9;  // two triangles of position, colour, uv

// In the first draw after a load, every mesh of the world, shown or not, gets
// its buffers, and the draw's lists room for the longest line and the largest
// particle system: what is first shown in play (a pooled effect, an element
// being worked, the laser's beam) then allocates nothing.
void PrepareDraws(State& s) {
    std::size_t linePoints = 0, particles = 0;
    for (const auto& o : TheWorld().Objects()) {
        if (o->IsDestroyed()) continue;
        for (const auto& c : o->Components()) {
            if (c->IsDestroyed()) continue;
            if (const auto* l = dynamic_cast<const LineRenderer*>(c.get()))
                linePoints = std::max(linePoints, static_cast<std::size_t>(l->PositionCount()));
            if (const auto* ps = dynamic_cast<const ParticleSystem*>(c.get()))
                particles = std::max(particles, static_cast<std::size_t>(std::max(0, ps->maxParticles)));
            const auto* r = dynamic_cast<const MeshRenderer*>(c.get());
            if (!r) continue;
            const std::shared_ptr<const MeshData>& mesh = r->SharedMesh();
            if (!mesh || mesh->indices.empty()) continue;
            StaticMesh(s, mesh);
            if (!mesh->blendShapes.empty())
                if (const auto* b = o->GetComponent<BlendShapes>()) PrepareBlended(s, *b, mesh);
        }
    }
    SceneScratch& m = Scratch();
    for (auto* list : {&m.linePoints, &m.lineLeft, &m.lineRight}) list->reserve(linePoints);
    m.lineColors.reserve(linePoints);
    m.sprites.reserve(particles);
    s.scratch.reserve(std::max(particles, 2 * linePoints) * kFloatsPerSprite);
}


// GL state of the mesh pass, set only on change (each change costs the
// software driver a state validation on the next draw).
struct MeshPassState {
    int cull = -1;   // 0 off, 1 on
    int front = -1;  // 0 CW, 1 CCW
    GLuint program = 0;

    // GL calls only where the state changes.
    void Cull(bool on) {
        if (cull == int{on}) return;
        if (on) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        cull = int{on};
    }
    void FrontCcw(bool ccw) {
        if (front == int{ccw}) return;
        glFrontFace(ccw ? GL_CCW : GL_CW);
        front = int{ccw};
    }
};

void DrawBatch(State& s, const FrameLights& lights, const Batch& b, MeshPassState& ps) {
    unsigned reaching = 0;
    const std::vector<const MeshItem*>& items = Scratch().batched;
    for (std::size_t k = b.first; k < b.first + b.count; ++k)
        reaching |= LightsReachingSphere(lights, items[k]->centre, items[k]->radius);
    std::array<unsigned, 2> sets{};
    const int n = LightSets(s, lights, b.features, reaching, sets);
    for (int k = 0; k < n; ++k) {
        if (!UseLit(s, lights, b.features, sets[static_cast<std::size_t>(k)], ps.program)) continue;
        ps.Cull(!b.doubleSided);
        ps.FrontCcw(b.mirrored);
        glBindVertexArray(b.gpu->vao);
        BindInstances(s, b.first);
        const auto count = static_cast<GLsizei>(b.count);
        glDrawElementsInstanced(GL_TRIANGLES, b.gpu->indexCount, GL_UNSIGNED_INT, nullptr, count);
        s.stats.drawCalls++;
        s.stats.meshes += count;
        s.stats.triangles += b.gpu->indexCount / 3 * count;
    }
}

// The merged batches of what stays put (StaticBatches), nearest first.
void DrawMerged(State& s, const FrameLights& lights, const Frustum& frustum, const glm::mat4& view, MeshPassState& ps) {
    const std::vector<MergedBatch>& merged = s.statics.Batches();
    std::array<std::pair<float, const MergedBatch*>, 64> order;
    std::size_t n = 0;
    for (const MergedBatch& b : merged) {
        if (b.indexCount == 0) continue;
        if (n == order.size() || !frustum.Sees(b.centre, b.radius)) {
            s.stats.culled += b.members;
            continue;
        }
        order[n++] = {(view * glm::vec4(b.centre, 1.0f)).z - b.radius, &b};
    }
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n));
    ps.FrontCcw(false);
    for (std::size_t k = 0; k < n; ++k) {
        const MergedBatch& b = *order[k].second;
        unsigned reaching = 0;
        for (std::size_t m = 0; m + 1 < b.memberBoxes.size(); m += 2)
            reaching |= LightsReachingBox(lights, b.memberBoxes[m], b.memberBoxes[m + 1]);
        std::array<unsigned, 2> sets{};
        const int sn = LightSets(s, lights, b.features, reaching, sets);
        for (int w = 0; w < sn; ++w) {
            if (!UseLit(s, lights, b.features, sets[static_cast<std::size_t>(w)], ps.program)) continue;
            ps.Cull(!b.doubleSided);
            glBindVertexArray(b.vao);
            glDrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
            s.stats.drawCalls++;
            s.stats.meshes += b.members;
            s.stats.triangles += b.indexCount / 3;
        }
    }
}

// Opaque objects sharing vertices and culling go into one batch; batches are
// drawn in the order of their nearest object, so hidden pixels mostly fail
// the depth test early.
void OpaqueBatches(SceneScratch& m) {
    std::vector<MeshItem>& opaque = m.opaque;
    std::sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) { return a.depth < b.depth; });
    constexpr std::size_t kNone = ~std::size_t{0};
    std::size_t size = 16;
    while (size < opaque.size() * 2) size *= 2;
    m.slots.assign(size, {0, kNone});
    std::vector<Batch>& batches = m.opaqueBatches;
    batches.clear();
    m.batchOf.clear();
    for (const MeshItem& item : opaque) {
        const bool two = item.renderer->material.doubleSided;
        const std::uint64_t key = (reinterpret_cast<std::uintptr_t>(item.gpu) * 4u + (two ? 2u : 0u) + (item.mirrored ? 1u : 0u)) * 64u +
                                  static_cast<std::uint64_t>(item.features);
        std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1);
        while (m.slots[i].second != kNone && m.slots[i].first != key) i = (i + 1) & (size - 1);
        if (m.slots[i].second == kNone) {
            m.slots[i] = {key, batches.size()};
            batches.push_back(Batch{item.gpu, two, item.mirrored, item.features, 0, 0});
        }
        batches[m.slots[i].second].count++;
        m.batchOf.push_back(m.slots[i].second);
    }
    // Batch after batch, each batch's objects nearest first.
    std::size_t at = 0;
    for (Batch& b : batches) {
        b.first = at;
        at += b.count;
        b.count = 0;
    }
    m.batched.resize(opaque.size());
    for (std::size_t k = 0; k < opaque.size(); ++k) {
        Batch& b = batches[m.batchOf[k]];
        m.batched[b.first + b.count++] = &opaque[k];
    }
}

void UploadInstances(State& s, const std::vector<const MeshItem*>& batched) {
    std::vector<float>& data = s.scratch;
    data.clear();
    for (const MeshItem* item : batched) WriteInstance(*item, data);
    s.instanceBase = s.instances.Write(data.data(), data.size() * sizeof(float), 16);
}

void DrawContactShadows(State& s, const Camera& cam, const Frustum& frustum, const glm::mat4& viewProj) {
    const auto& shadows = RenderLists::Get().contactShadows;
    if (shadows.empty()) return;
    const glm::vec3 eye = cam.GetTransform().Position();
    std::vector<float>& v = s.scratch;
    v.clear();
    for (const ContactShadow* c : shadows) {
        if (c->radius <= 0.0f || c->opacity <= 0.0f) continue;
        const glm::mat4 model = c->GetTransform().LocalToWorldMatrix();
        const glm::vec3 centre = glm::vec3(model * glm::vec4(c->offset, 1.0f));
        const glm::vec3 ax = glm::vec3(model[0]) * c->radius, az = glm::vec3(model[2]) * c->radius;
        const float size = std::max(glm::length(ax), glm::length(az));
        if (size < 1e-6f || !frustum.Sees(centre, size * 1.5f)) continue;
        // Each corner slides along its view ray towards the eye: the same
        // pixels, a depth that clears the curved wall under the disc's rim.
        const float lift = size * 0.15f + 0.002f;
        auto corner = [&](float u, float w) {
            glm::vec3 p = centre + ax * u + az * w;
            const glm::vec3 toEye = eye - p;
            const float d = glm::length(toEye);
            if (d > 1e-6f) p += toEye * (std::min(lift, d * 0.5f) / d);
            v.insert(v.end(), {p.x, p.y, p.z, u, w, c->opacity, c->softness});
        };
        for (const auto& [u, w] : std::array<std::pair<float, float>, 6>{{{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}})
            corner(u, w);
        s.stats.contactShadows++;
    }
    if (v.empty() || !Ready(s, s.shadow)) return;
    glUseProgram(s.shadow.id);
    glUniformMatrix4fv(s.shadow.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const GLint first = s.shadowStream.Upload(v.data(), v.size() * sizeof(float));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(v.size() / 7));
    s.stats.drawCalls++;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void DrawMeshes(State& s, const Camera& cam, const glm::mat4& view, const glm::mat4& viewProj) {
    const Frustum frustum(viewProj);
    SceneScratch& m = Scratch();
    std::vector<MeshItem>& opaque = m.opaque;
    std::vector<MeshItem>& transparent = m.transparent;
    opaque.clear();
    transparent.clear();
    StaticBatches& statics = s.statics;
    statics.BeginFrame(SceneManager::LoadCount());
    for (const MeshRenderer* r : RenderLists::Get().meshes) {
        const std::shared_ptr<const MeshData>& mesh = r->SharedMesh();
        if (!mesh || mesh->indices.empty() || r->material.color.a <= 0.0f) continue;
        const glm::mat4 model = r->GetTransform().LocalToWorldMatrix();
        const glm::vec3 scale{glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))};
        if (std::min({scale.x, scale.y, scale.z}) < 1e-7f) continue;  // scaled to nothing
        GpuMesh* gpu = nullptr;
        const auto* blend = mesh->blendShapes.empty() ? nullptr : r->GetGameObject().GetComponent<BlendShapes>();
        if (!blend && statics.Claims(*r, mesh, model)) continue;
        if (blend) gpu = BlendedMesh(s, *blend, mesh);
        const glm::vec3 centre = glm::vec3(model * glm::vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1.0f));
        float radius = -1.0f;
        if (!gpu) {  // blended shapes may leave the base bounds: not culled
            radius = glm::length(mesh->boundsMax - mesh->boundsMin) * 0.5f * std::max({scale.x, scale.y, scale.z});
            if (!frustum.Sees(centre, radius)) {
                s.stats.culled++;
                continue;
            }
            gpu = &StaticMesh(s, mesh);
        }
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        MeshItem item{r, gpu, model, (view * glm::vec4(centre, 1.0f)).z, mirrored, FeaturesOf(r->material), centre, radius};
        (r->material.Transparent() ? transparent : opaque).push_back(item);
    }
    statics.EndFrame(view);
    OpaqueBatches(m);
    const std::vector<Batch>& opaqueBatches = m.opaqueBatches;
    // Transparent objects keep their far-to-near order: one draw each.
    std::sort(transparent.begin(), transparent.end(), [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
    std::vector<Batch>& transparentBatches = m.transparentBatches;
    transparentBatches.clear();
    for (const MeshItem& item : transparent) {
        transparentBatches.push_back(
            Batch{item.gpu, item.renderer->material.doubleSided, item.mirrored, item.features, m.batched.size(), 1});
        m.batched.push_back(&item);
    }
    if (!m.batched.empty()) UploadInstances(s, m.batched);

    s.sceneDraws++;
    const FrameLights lights = GatherLights(cam, viewProj);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    MeshPassState ps;
    // What moves is mostly in front of what stays: drawn first, it hides
    // more of the merged batches' pixels from shading.
    for (const Batch& b : opaqueBatches) DrawBatch(s, lights, b, ps);
    DrawMerged(s, lights, frustum, view, ps);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    DrawContactShadows(s, cam, frustum, viewProj);
    if (!transparentBatches.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        ps = MeshPassState{};
        for (const Batch& b : transparentBatches) DrawBatch(s, lights, b, ps);
        glDepthMask(GL_TRUE);
    }
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
}

// --- lines and particles -------------------------------------------------------------

void Push(std::vector<float>& v, const glm::vec3& p, const glm::vec4& c, float u, float w) {
    v.insert(v.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, w});
}

void FlushSprites(State& s, std::vector<float>& v, int shape, bool additive) {
    if (v.empty()) return;
    const GLint first = s.spriteStream.Upload(v.data(), v.size() * sizeof(float));
    glUniform1i(s.sprite.shape, shape);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(v.size() / 9));
    s.stats.drawCalls++;
    v.clear();
}

void AddLine(const LineRenderer& l, const glm::vec3& eye, std::vector<float>& v) {
    SceneScratch& m = Scratch();
    std::vector<glm::vec3>& pts = m.linePoints;
    l.WorldPositions(pts);
    if (pts.size() < 2) return;
    float total = 0.0f;
    for (std::size_t i = 1; i < pts.size(); ++i) total += glm::distance(pts[i - 1], pts[i]);
    if (total <= 0.0f) return;
    std::vector<glm::vec3>& left = m.lineLeft;
    std::vector<glm::vec3>& right = m.lineRight;
    std::vector<glm::vec4>& colors = m.lineColors;
    left.clear();
    right.clear();
    colors.clear();
    float along = 0.0f;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i > 0) along += glm::distance(pts[i - 1], pts[i]);
        const float t = along / total;
        const glm::vec3 tangent = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
        glm::vec3 side = glm::cross(tangent, eye - pts[i]);
        const float len = glm::length(side);
        side = len > 1e-8f ? side / len : glm::vec3{1.0f, 0.0f, 0.0f};
        const float half = 0.5f * (l.width + (l.EndWidth() - l.width) * t);
        left.push_back(pts[i] - side * half);
        right.push_back(pts[i] + side * half);
        colors.push_back(l.color + (l.EndColor() - l.color) * t);
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        Push(v, left[i], colors[i], 0.0f, 0.0f);
        Push(v, right[i], colors[i], 0.0f, 1.0f);
        Push(v, right[i + 1], colors[i + 1], 1.0f, 1.0f);
        Push(v, left[i], colors[i], 0.0f, 0.0f);
        Push(v, right[i + 1], colors[i + 1], 1.0f, 1.0f);
        Push(v, left[i + 1], colors[i + 1], 1.0f, 0.0f);
    }
}

int ShapeOf(const std::string& sprite) {
    if (sprite == "disc") return 2;
    if (sprite == "ring") return 3;
    if (sprite == "star") return 4;
    return 1;
}

void DrawLinesAndParticles(State& s, const Camera& cam, const glm::mat4& view, const glm::mat4& viewProj) {
    const auto& lists = RenderLists::Get();
    if ((lists.lines.empty() && lists.particles.empty()) || !Ready(s, s.sprite)) return;
    glUseProgram(s.sprite.id);
    glUniformMatrix4fv(s.sprite.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    s.spriteStream.Bind();
    const glm::vec3 eye = cam.GetTransform().Position();
    std::vector<float>& v = s.scratch;
    v.clear();
    for (bool additive : {false, true}) {
        for (const LineRenderer* l : lists.lines)
            if (l->additive == additive) {
                AddLine(*l, eye, v);
                s.stats.lines++;
            }
        FlushSprites(s, v, 0, additive);
    }

    const glm::quat camRot = cam.GetTransform().Rotation();
    const glm::vec3 right = camRot * glm::vec3{1.0f, 0.0f, 0.0f}, up = camRot * glm::vec3{0.0f, 1.0f, 0.0f};
    std::vector<Sprite>& sprites = Scratch().sprites;
    for (const ParticleSystem* ps : lists.particles) {
        if (ps->Particles().empty()) continue;
        const glm::mat4 toWorld = ps->worldSpace ? glm::mat4(1.0f) : ps->GetTransform().LocalToWorldMatrix();
        sprites.clear();
        for (const Particle& p : ps->Particles()) {
            const glm::vec3 w = ps->worldSpace ? p.position : glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
            const glm::vec4 c = ps->ColorOf(p);
            const float half = ps->SizeOf(p) * 0.5f;
            if (c.a <= 0.0f || half <= 0.0f) continue;
            sprites.push_back({w, half, c, (view * glm::vec4(w, 1.0f)).z});
        }
        if (!ps->additive)
            std::sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
        for (const Sprite& sp : sprites) {
            const glm::vec3 r = right * sp.half, u = up * sp.half;
            Push(v, sp.p - r - u, sp.c, 0.0f, 0.0f);
            Push(v, sp.p + r - u, sp.c, 1.0f, 0.0f);
            Push(v, sp.p + r + u, sp.c, 1.0f, 1.0f);
            Push(v, sp.p - r - u, sp.c, 0.0f, 0.0f);
            Push(v, sp.p + r + u, sp.c, 1.0f, 1.0f);
            Push(v, sp.p - r + u, sp.c, 0.0f, 1.0f);
        }
        s.stats.particles += static_cast<int>(sprites.size());
        FlushSprites(s, v, ShapeOf(ps->sprite), ps->additive);
    }
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace

// A few programs per light count: unlit, lit, skin (translucency and
// wetness), skin with sheen, each with or without the mottling noise. Few,
// because software GL compiles each on first use (a stall): the reach
// highlight, which comes and goes at run time, is in every lit one.
int FeaturesOf(const Material& m) {
    const int noise = m.noise > 0.0f ? kNoise : 0;
    if (m.unlit) return noise | kUnlit;
    if (m.translucency <= 0.0f && m.wetness <= 0.0f && m.sheen <= 0.0f) return noise | kHighlight;
    return noise | kHighlight | kSkin | kWet | (m.sheen > 0.0f ? kSheen : 0);
}

void WriteMaterial(const Material& m, float highlight, float* out) {
    const glm::vec3 c = Linear(glm::vec3(m.color)), e = Linear(m.emission), h = Linear(m.highlightColor);
    const float values[kMaterialFloats] = {c.r, c.g, c.b, m.color.a, e.r, e.g, e.b, m.unlit ? 1.0f : 0.0f,
                                           m.smoothness, m.rim, m.noise, m.noiseScale, h.r, h.g, h.b, highlight,
                                           m.translucency, m.wetness, m.sheen, 0.0f};
    std::copy(std::begin(values), std::end(values), out);
}

void DrawScene(State& s, glm::ivec2 viewport) {
    if (s.preparedLoad != SceneManager::LoadCount()) {
        PrepareDraws(s);
        s.preparedLoad = SceneManager::LoadCount();
    }
    const Camera* cam = Camera::Main();
    const glm::vec4 bg = cam ? cam->backgroundColor : glm::vec4{0.0f, 0.0f, 0.0f, 1.0f};
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam) return;
    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(std::max(1, viewport.y));
    const glm::mat4 view = cam->ViewMatrix();
    const glm::mat4 viewProj = cam->ProjectionMatrix(aspect) * view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    DrawMeshes(s, *cam, view, viewProj);
    DrawLinesAndParticles(s, *cam, view, viewProj);
    glBindVertexArray(0);
}

void ReleaseMeshes(State& s, bool all) {
    for (auto it = s.meshes.begin(); it != s.meshes.end();) {
        if (all || it->second.source.expired()) {
            Destroy(it->second);
            it = s.meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = s.blended.begin(); it != s.blended.end();) {
        if (all || it->second.owner.expired() || it->second.source.expired()) {
            Destroy(it->second);
            it = s.blended.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ec::render
