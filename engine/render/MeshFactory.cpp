/*
 * Makes meshes from parameters and shares the result between equal requests. Get looks in the
 * exact-byte cache, then in the text-key cache, and calls Make only when both miss. Make checks
 * the parameters, runs a built-in shape or a registered maker, and adds blend shapes last, because
 * they are computed from the finished positions and normals. Register replaces a maker and drops
 * the cached meshes of that shape name. The maker table and both caches are shared by all callers
 * and have no lock, so calls must not overlap between threads.
 */
#include "engine/render/MeshFactory.h"

#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <unordered_map>
#include <fmt/format.h>
#include "engine/core/Log.h"
#include "engine/render/MeshShapes.h"
#include "engine/scene/Fields.h"

namespace ec {
namespace {

// Code, not run state: shapes and made meshes live for the process, like the
// component registry. Meshes depend only on their parameters.
std::map<std::string, MeshFactory::Maker, std::less<>>& Makers() {
    // Created on first use, so a Register call made during static initialisation finds the table
    // ready. std::less<> allows lookups by string_view without building a string.
    static std::map<std::string, MeshFactory::Maker, std::less<>> m;
    return m;
}
std::unordered_map<std::string, std::shared_ptr<const MeshData>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const MeshData>> c;
    return c;
}
// The same meshes by the parameters' exact bytes: equal bytes give an equal
// text key, so a mesh asked for again (every level load) is found without
// formatting its key.
std::unordered_map<std::string, std::shared_ptr<const MeshData>>& ExactCache() {
    static std::unordered_map<std::string, std::shared_ptr<const MeshData>> c;
    return c;
}

// Copies the value's raw bytes, so it suits plain numbers and vectors of them. Lists must take the
// overload below; here their internal pointers would end up in the key.
template <typename T> void PutBytes(std::string& k, const T& v) { k.append(reinterpret_cast<const char*>(&v), sizeof v); }
template <typename T> void PutBytes(std::string& k, const std::vector<T>& v) {
    // The count goes first so that neighbouring lists cannot run together: a profile of [1, 2]
    // with no outline would otherwise match an empty profile with the outline point (1, 2).
    PutBytes(k, v.size());
    k.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}
void PutText(std::string& k, const std::string& s) {
    // The length keeps "ab" + "c" apart from "a" + "bc".
    PutBytes(k, s.size());
    k += s;
}

// Starts like the text key (the shape, then '|'), so Register drops both alike.
std::string ExactKey(const MeshParams& p) {
    std::string k;
    k.reserve(p.shape.size() + 96 + sizeof(float) * (p.profile.size() + 2 * p.outline.size() + 3 * p.path.size()) +
              64 * p.blendShapes.size());
    k += p.shape;
    k += '|';
    // A new parameter that changes the mesh must be added both here and in Key; otherwise two
    // different meshes would share one cache entry.
    for (float v : {p.radius, p.height, p.length, p.thickness, p.size.x, p.size.y, p.size.z, p.bend, p.noise}) PutBytes(k, v);
    PutBytes(k, p.segments);
    PutBytes(k, p.rings);
    PutBytes(k, p.profile);
    PutBytes(k, p.outline);
    PutBytes(k, p.path);
    PutBytes(k, p.blendShapes.size());
    for (const BlendShapeParams& b : p.blendShapes) {
        PutText(k, b.name);
        PutText(k, b.kind);
        PutBytes(k, b.axis);
        PutBytes(k, b.direction);
        PutBytes(k, b.amount);
    }
    return k;
}

bool KnownKind(std::string_view k) {
    return k == "stretch" || k == "bend" || k == "pinch" || k == "inflate" || k == "move";
}

// The field's name and the end of a sentence about it, which callers join into one message.
struct Problem {
    std::string field;
    std::string what;
};

// Returns the first problem found, or nothing. The shape is tested first because the later rules
// depend on it. Shapes from a registered maker skip the built-in block, so such a maker has to
// judge its own parameters; blend shapes are checked for both kinds.
std::optional<Problem> Check(const MeshParams& p) {
    if (!MeshFactory::IsKnownShape(p.shape)) return Problem{"shape", fmt::format("names '{}', which is not a known shape", p.shape)};
    const bool builtIn = shapes::IsBuiltIn(p.shape);
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (builtIn) {
        const std::string& s = p.shape;
        // Every built-in shape not named here counts as round, including hairs and roundedBox, so
        // a new one needs a radius above 0 unless it is added to this list.
        const bool round = s != "box" && s != "plane" && s != "quad" && s != "lathe";
        // A tube or sweep may leave the radius unset when its profile supplies the radii.
        if (round && !positive(p.radius) && !((s == "tube" || s == "sweep") && !p.profile.empty()))
            return Problem{"radius", "should be a number above 0"};
        if ((s == "capsule" || s == "cylinder" || s == "cone") && !positive(p.height))
            return Problem{"height", "should be a number above 0"};
        if ((s == "tube" || s == "hairs") && !positive(p.length)) return Problem{"length", "should be a number above 0"};
        if (s == "hairs" && !(positive(p.height) && positive(p.thickness)))
            return Problem{positive(p.height) ? "thickness" : "height", "should be a number above 0"};
        // Stricter than the general limit of 270 further down, and the negated test refuses NaN as
        // well.
        if (s == "hairs" && !(std::abs(p.bend) < 90.0f)) return Problem{"bend", "should be between -90 and 90 degrees"};
        if (s == "outerEar" && !(positive(p.size.x) && positive(p.size.y) && positive(p.size.z)))
            return Problem{"size", "should have every side above 0"};
        if (s == "torus" && !positive(p.thickness)) return Problem{"thickness", "should be a number above 0"};
        if ((s == "box" || s == "roundedBox") && !(positive(p.size.x) && positive(p.size.y) && positive(p.size.z)))
            return Problem{"size", "should have every side above 0"};
        if (s == "plane" && !(positive(p.size.x) && positive(p.size.z))) return Problem{"size", "should have x and z above 0"};
        if (s == "quad" && !(positive(p.size.x) && positive(p.size.y))) return Problem{"size", "should have x and y above 0"};
        // Only a plane may go down to a single segment; the other built-in shapes need at least 3.
        const int minSegments = s == "plane" ? 1 : 3;
        if (p.segments < minSegments || p.segments > MeshFactory::kMaxSegments)
            return Problem{"segments", fmt::format("should be from {} to {}", minSegments, MeshFactory::kMaxSegments)};
        if (p.rings < 1 || p.rings > MeshFactory::kMaxSegments)
            return Problem{"rings", fmt::format("should be from 1 to {}", MeshFactory::kMaxSegments)};
        if ((s == "sphere" || s == "torus") && p.rings < 2) return Problem{"rings", "should be at least 2"};
        for (float r : p.profile)
            if (!positive(r)) return Problem{"profile", "should hold radii above 0"};
        if (s == "lathe") {
            if (p.outline.size() < 2) return Problem{"outline", "should hold at least 2 points [radius, y]"};
            for (const glm::vec2& o : p.outline)
                if (!std::isfinite(o.x) || !std::isfinite(o.y) || o.x < 0.0f)
                    return Problem{"outline", "should hold finite points with radii of 0 or more"};
        }
        if (s == "sweep") {
            if (p.path.size() < 2) return Problem{"path", "should hold at least 2 points"};
            for (const glm::vec3& q : p.path)
                if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return Problem{"path", "should hold finite points"};
            // Two equal neighbours would make a stretch of zero length, which has no direction to
            // sweep along. Equal points further apart are accepted, so a path may close on itself.
            for (std::size_t i = 1; i < p.path.size(); ++i)
                if (p.path[i] == p.path[i - 1]) return Problem{"path", "should not repeat a point"};
        }
        if (!std::isfinite(p.bend) || std::abs(p.bend) > 270.0f) return Problem{"bend", "should be from -270 to 270 degrees"};
        if (!std::isfinite(p.noise) || p.noise < 0.0f || p.noise > 0.9f) return Problem{"noise", "should be from 0 to 0.9"};
    }
    for (std::size_t i = 0; i < p.blendShapes.size(); ++i) {
        const BlendShapeParams& b = p.blendShapes[i];
        const std::string field = fmt::format("blendShapes[{}]", i);
        if (!KnownKind(b.kind)) return Problem{field + ".kind", fmt::format("names '{}', which is not a blend shape kind", b.kind)};
        if (!std::isfinite(b.amount)) return Problem{field + ".amount", "should be a finite number"};
        // Bend and move push along `direction`, stretch and pinch work on `axis`, and inflate
        // needs neither, so only the vector that the kind relies on must be non-zero.
        const glm::vec3& dir = (b.kind == "bend" || b.kind == "move") ? b.direction : b.axis;
        if (b.kind != "inflate" && !(glm::dot(dir, dir) > 0.0f))
            return Problem{field + (dir == b.axis ? ".axis" : ".direction"), "should not be zero"};
    }
    return std::nullopt;
}

// Face normals summed per vertex; with `weld`, vertices at the same position
// share them (seams of wrapped surfaces stay smooth).
std::vector<glm::vec3> FaceNormals(const std::vector<glm::vec3>& pos, const std::vector<std::uint32_t>& idx, bool weld) {
    std::vector<glm::vec3> sum(pos.size(), glm::vec3{0.0f});
    // An incomplete triangle at the end of the indices is ignored.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const glm::vec3 &a = pos[idx[t]], &b = pos[idx[t + 1]], &c = pos[idx[t + 2]];
        // Left unnormalised on purpose, so that a triangle weighs by its area: one of area 2 pulls
        // the shared normal twice as hard as one of area 1.
        const glm::vec3 n = glm::cross(b - a, c - a);  // length = twice the area
        for (int k = 0; k < 3; ++k) sum[idx[t + static_cast<std::size_t>(k)]] += n;
    }
    if (weld) {
        struct Hash {
            std::size_t operator()(const glm::vec3& v) const {
                const auto h = [](float f) { return std::hash<float>{}(f); };
                return h(v.x) ^ (h(v.y) * 31u) ^ (h(v.z) * 1009u);
            }
        };
        // Positions are matched by exact equality, so vertices on a seam must have identical
        // coordinates to share a normal.
        std::unordered_map<glm::vec3, glm::vec3, Hash> shared;
        // Two passes are needed: the total for a position is complete only after all vertices have
        // been added.
        for (std::size_t i = 0; i < pos.size(); ++i) shared[pos[i]] += sum[i];
        for (std::size_t i = 0; i < pos.size(); ++i) sum[i] = shared[pos[i]];
    }
    for (glm::vec3& n : sum) {
        const float len = glm::length(n);
        // Unused vertices and triangles without area leave a sum near zero; +y stands in, so there
        // is no division by zero.
        n = len > 1e-12f ? n / len : glm::vec3{0.0f, 1.0f, 0.0f};
    }
    return sum;
}

}  // namespace

void BlendShapeParams::Read(Fields& f) {
    f("name", name);
    f("kind", kind);
    f("axis", axis);
    f("direction", direction);
    f("amount", amount);
    // An unnamed shape takes its kind as its name, so "bend" can be looked up without naming it.
    if (name.empty()) name = kind;
}

void MeshParams::Read(Fields& f) {
    f("shape", shape);
    f("radius", radius);
    f("height", height);
    f("length", length);
    f("thickness", thickness);
    f("size", size);
    f("segments", segments);
    f("rings", rings);
    f("profile", profile);
    f("outline", outline);
    f("path", path);
    f("bend", bend);
    f("noise", noise);
    f("blendShapes", blendShapes);
    // Runs after every field is read, because several rules combine fields, such as radius with
    // profile.
    if (auto problem = Check(*this)) f.Fail(problem->field, problem->what);
}

// Numbers are written with six significant digits, so values that differ only beyond that share a
// mesh. The key must start with the shape and '|', as in "sphere|0.5|", because Register finds old
// entries by that prefix.
std::string MeshParams::Key() const {
    // Written in place: a level load asks for the key of every mesh in it.
    std::string k;
    k.reserve(96 + 8 * profile.size() + 16 * outline.size() + 24 * path.size() + 64 * blendShapes.size());
    auto out = std::back_inserter(k);
    fmt::format_to(out, "{}|{:.6g}|{:.6g}|{:.6g}|{:.6g}|{:.6g},{:.6g},{:.6g}|{}|{}|{:.6g}|{:.6g}|", shape, radius, height,
                   length, thickness, size.x, size.y, size.z, segments, rings, bend, noise);
    for (float r : profile) fmt::format_to(out, "{:.6g},", r);
    k += "|";
    for (const glm::vec2& o : outline) fmt::format_to(out, "{:.6g},{:.6g};", o.x, o.y);
    k += "|";
    for (const glm::vec3& q : path) fmt::format_to(out, "{:.6g},{:.6g},{:.6g};", q.x, q.y, q.z);
    for (const BlendShapeParams& b : blendShapes)
        fmt::format_to(out, "|{}:{}:{:.6g},{:.6g},{:.6g}:{:.6g},{:.6g},{:.6g}:{:.6g}", b.name, b.kind, b.axis.x, b.axis.y,
                       b.axis.z, b.direction.x, b.direction.y, b.direction.z, b.amount);
    return k;
}

std::string MeshParams::Problem() const {
    if (auto p = Check(*this)) return fmt::format("field '{}' {}", p->field, p->what);
    return {};
}

void MeshFactory::Register(std::string_view shape, Maker maker) {
    Makers()[std::string(shape)] = maker;
    // Drop meshes made by an earlier maker of that name.
    const std::string prefix = std::string(shape) + "|";
    // The '|' in the prefix keeps a shape called "ear" from dropping the meshes of "earring".
    // Holders of a dropped mesh keep it alive through their shared_ptr.
    for (auto* cache : {&Cache(), &ExactCache()})
        for (auto it = cache->begin(); it != cache->end();)
            it = it->first.starts_with(prefix) ? cache->erase(it) : std::next(it);
    // Also offers the shape by name as a plain triangle mesh, with default parameters. The lambda
    // owns a copy of the name, since the string_view may not outlive this call, and goes through
    // Get, so it shares the cached mesh.
    TriangleMeshes::Register(shape, [name = std::string(shape)]() -> std::shared_ptr<const TriangleMesh> {
        MeshParams p;
        p.shape = name;
        return Get(p);
    });
}

bool MeshFactory::IsKnownShape(std::string_view shape) {
    return shapes::IsBuiltIn(shape) || Makers().find(shape) != Makers().end();
}

std::shared_ptr<MeshData> MeshFactory::Make(const MeshParams& params) {
    // Checked again here because parameters filled in by code have not passed through Read.
    if (auto problem = Check(params)) {
        log::Error("mesh '{}': field '{}' {}", params.shape, problem->field, problem->what);
        return nullptr;
    }
    std::shared_ptr<MeshData> mesh;
    if (shapes::IsBuiltIn(params.shape)) {
        mesh = shapes::Make(params);
    } else {
        // The lookup cannot miss: Check has accepted the name and it is not built in. The maker
        // itself may still be null.
        auto it = Makers().find(params.shape);
        mesh = it->second ? it->second(params) : nullptr;
        if (mesh) {
            // Only blend shapes asked for in the parameters count, so those set by the maker are
            // dropped. Normals or uvs whose count differs from the positions are replaced as a
            // whole.
            mesh->blendShapes.clear();
            if (mesh->normals.size() != mesh->positions.size()) ComputeNormals(*mesh);
            if (mesh->uvs.size() != mesh->positions.size()) mesh->uvs.assign(mesh->positions.size(), glm::vec2{0.0f});
        }
    }
    if (!mesh) {
        log::Error("mesh '{}' could not be made", params.shape);
        return nullptr;
    }
    if (const std::string problem = mesh->Problem(); !problem.empty()) {
        log::Error("mesh '{}' {}", params.shape, problem);
        return nullptr;
    }
    mesh->ComputeBounds();
    // Comes after the normals are in place, because inflate moves along them. The bounds above
    // cover the base shape only.
    for (const BlendShapeParams& b : params.blendShapes) AddBlendShape(*mesh, b);
    return mesh;
}

// May return null: a failed mesh is cached like any other and stays so until its shape is
// registered again.
std::shared_ptr<const MeshData> MeshFactory::Get(const MeshParams& params) {
    std::string exact = ExactKey(params);
    auto& exactCache = ExactCache();
    if (auto it = exactCache.find(exact); it != exactCache.end()) return it->second;
    const std::string key = params.Key();
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Make(params)).first;  // a failure is remembered too: one error line
    // Several exact keys can lead to one mesh: two neighbouring floats near 0.1 differ in bytes
    // but print alike, so the second request finds the first one's mesh by text and is then
    // remembered by its own bytes.
    exactCache.emplace(std::move(exact), it->second);
    return it->second;
}

// Welds equal positions, so edges come out smooth; a maker that wants hard edges has to supply its
// own normals.
void MeshFactory::ComputeNormals(MeshData& mesh) { mesh.normals = FaceNormals(mesh.positions, mesh.indices, true); }

// Appends one blend shape holding each vertex's offset at full weight; the base positions and
// normals are left alone. For inflate the mesh must already have one normal per position.
void MeshFactory::AddBlendShape(MeshData& mesh, const BlendShapeParams& b) {
    const std::size_t n = mesh.positions.size();
    BlendShape shape;
    shape.name = b.name.empty() ? b.kind : b.name;
    shape.positionDeltas.assign(n, glm::vec3{0.0f});

    // A zero vector cannot be normalised, so +z and +y stand in. Check lets a bend through with a
    // zero axis, and this is then the axis it is measured along.
    const glm::vec3 axis = glm::dot(b.axis, b.axis) > 0.0f ? glm::normalize(b.axis) : glm::vec3{0.0f, 0.0f, 1.0f};
    const glm::vec3 dir = glm::dot(b.direction, b.direction) > 0.0f ? glm::normalize(b.direction) : glm::vec3{0.0f, 1.0f, 0.0f};
    float lo = 0.0f, hi = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float d = glm::dot(mesh.positions[i], axis);
        // Starts from the first vertex rather than 0, so a mesh lying from 2 to 5 along the axis
        // gets that range and not 0 to 5.
        lo = i == 0 ? d : std::min(lo, d);
        hi = i == 0 ? d : std::max(hi, d);
    }
    const float extent = hi - lo;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& p = mesh.positions[i];
        const float along = glm::dot(p, axis);
        // t runs from 0 at the lowest vertex to 1 at the highest: with lo = -0.5 and hi = 0.5, a
        // vertex at 0.25 gets 0.75. A mesh flat along the axis gets 0 throughout, so stretch, bend
        // and pinch leave it unmoved.
        const float t = extent > 1e-9f ? (along - lo) / extent : 0.0f;
        glm::vec3& d = shape.positionDeltas[i];
        if (b.kind == "stretch") d = axis * (b.amount * t);
        else if (b.kind == "bend") d = dir * (b.amount * t * t);
        else if (b.kind == "pinch") d = -(p - axis * along) * (b.amount * t);
        else if (b.kind == "inflate") d = mesh.normals[i] * b.amount;
        else if (b.kind == "move") d = dir * b.amount;
    }

    // How the normals turn at full weight: the shading of the moved triangles
    // against that of the base ones (not welded, so flat faces stay flat).
    std::vector<glm::vec3> moved(n);
    for (std::size_t i = 0; i < n; ++i) moved[i] = mesh.positions[i] + shape.positionDeltas[i];
    // The base normals are recomputed instead of taken from mesh.normals, so that both sides are
    // built the same way and vertices whose triangles keep their direction get a delta of about
    // zero.
    const std::vector<glm::vec3> before = FaceNormals(mesh.positions, mesh.indices, false);
    const std::vector<glm::vec3> after = FaceNormals(moved, mesh.indices, false);
    shape.normalDeltas.resize(n);
    // A difference, not a direction: a normal turning from (0, 1, 0) to (1, 0, 0) stores (1, -1,
    // 0), which is added to the base normal.
    for (std::size_t i = 0; i < n; ++i) shape.normalDeltas[i] = after[i] - before[i];
    mesh.blendShapes.push_back(std::move(shape));
}

}  // namespace ec
