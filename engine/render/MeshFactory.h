// Procedural meshes made in code from a shape name and a few numbers, so that
// scene files can say what is drawn:
//
//   "mesh": {"shape": "sphere", "radius": 0.5, "segments": 24, "rings": 16,
//            "blendShapes": [{"name": "pull", "kind": "stretch", "axis": [0, 0, 1], "amount": 0.8}]}
//
// Shapes (all centred on the origin unless said):
//   sphere    radius, segments (around y), rings (pole to pole)
//   capsule   radius, height (total, along y), segments, rings (per half sphere)
//   box       size (x, y, z)
//   cylinder  radius, height (along y), segments; capped
//   cone      radius (base), height (along y, apex up), segments; capped
//   torus     radius (of the ring, in the xz plane), thickness (of the tube), segments, rings
//   plane     size (x, z) facing +y, segments (cells per side)
//   quad      size (x, y) facing -z (towards a camera looking along +z)
//   tube      a canal along +z from 0 to length, seen from INSIDE: profile (radii
//             spaced evenly from z = 0 to z = length; default [radius]),
//             segments (around), rings (along), bend (degrees the axis turns
//             towards +y over the length), noise (relative bumpiness, seeded)
//   outerEar  the outer ear around a canal's entry at the origin (the canal
//             along +z, seen from -z): radius (the opening's), length (how
//             far the head's skin reaches from the axis), size (scales the
//             ear's form: x, y, depth), segments (around), rings (outwards)
//   hairs     fine strands inside a canal: rooted on a cylinder of radius
//             along z from 0 to length, pointing inwards and leaning bend
//             degrees towards -z; segments x rings cells of one strand each
//             (fewer deeper in), height long, thickness wide; double-sided
//   roundedBox size (x, y, z) with edges and corners rounded by radius;
//             segments (steps round a whole corner turn)
//   lathe     outline [[radius, y], ...] turned about y, bottom to top;
//             a point given twice is a crease, a radius of 0 closes an end
//   sweep     a round tube along a smooth curve through path [[x, y, z], ...],
//             radius (or profile: radii along the curve), rings (steps along
//             the whole curve), segments (around); ends closed by half spheres
// Any other shape name must be a mesh registered in code (Register below).
//
// Blend shapes, made with the mesh (weight 100 gives the full offset); t is the
// vertex's place along `axis` from the mesh's lowest (0) to highest (1) point:
//   stretch  moves by axis * amount * t (the far end grows by `amount`)
//   bend     moves by direction * amount * t^2
//   pinch    pulls towards the axis line by amount * t of the distance (tips closing)
//   inflate  moves along the normal by amount
//   move     moves every vertex by direction * amount
//
// Meshes are shared: the same parameters give the same MeshData object for the
// whole process (made on first use). Not here: loading mesh files, GPU buffers.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/MeshData.h"

namespace ec {

class Fields;

struct BlendShapeParams {
    std::string name;              // defaults to the kind
    std::string kind = "stretch";  // stretch, bend, pinch, inflate, move
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float amount = 1.0f;

    void Read(Fields& f);
};

struct MeshParams {
    std::string shape = "box";
    float radius = 0.5f;
    float height = 1.0f;
    float length = 1.0f;
    float thickness = 0.2f;
    glm::vec3 size{1.0f};
    int segments = 24;
    int rings = 12;
    std::vector<float> profile;
    std::vector<glm::vec2> outline;  // lathe
    std::vector<glm::vec3> path;     // sweep
    float bend = 0.0f;
    float noise = 0.0f;
    std::vector<BlendShapeParams> blendShapes;

    void Read(Fields& f);
    // A text that is equal for equal parameters (the cache key).
    std::string Key() const;
    // Empty when the parameters can make a mesh; otherwise what is wrong.
    std::string Problem() const;
};

class MeshFactory {
public:
    using Maker = std::function<std::shared_ptr<MeshData>(const MeshParams&)>;

    static constexpr int kMaxSegments = 256;

    // The shared mesh for these parameters; null (and one error line) when
    // they are not usable.
    static std::shared_ptr<const MeshData> Get(const MeshParams& params);
    // Makes a fresh, unshared mesh (tests, code that edits the result).
    static std::shared_ptr<MeshData> Make(const MeshParams& params);

    // A shape made by code ("Ear", "Tweezers"): the maker gets the params
    // (blend shapes are added after it returns). The name also becomes a
    // TriangleMeshes name, so a MeshCollider can name it.
    static void Register(std::string_view shape, Maker maker);
    static bool IsKnownShape(std::string_view shape);

    // Helpers for makers: smooth normals from the triangles (area weighted),
    // and blend shapes applied to a finished mesh.
    static void ComputeNormals(MeshData& mesh);
    static void AddBlendShape(MeshData& mesh, const BlendShapeParams& params);
};

}  // namespace ec
