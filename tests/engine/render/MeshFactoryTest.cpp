// Procedural meshes: every shape is a valid, consistently wound mesh whose
// normals agree with its faces; closed shapes enclose the volume they should;
// bad parameters are refused naming the field; meshes are shared by
// parameters; blend shapes move the vertices they should.
#include <gtest/gtest.h>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>
#include "engine/scene/TriangleMesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/scene/Fields.h"

namespace ec {
namespace {

constexpr float kPi = glm::pi<float>();

MeshParams Shape(const std::string& shape) {
    MeshParams p;
    p.shape = shape;
    return p;
}

// t is an offset into the index list, not a triangle number, so callers step it by three. The
// cross product is left at its own length, which is twice the triangle's area: zero means that
// corners coincide or lie on one line. Its direction comes from the order of the corners, and
// swapping two of them flips it, which is what the winding checks below rely on.
glm::vec3 FaceNormal(const MeshData& m, std::size_t t) {
    const glm::vec3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]], &c = m.positions[m.indices[t + 2]];
    return glm::cross(b - a, c - a);
}

glm::vec3 Centroid(const MeshData& m, std::size_t t) {
    return (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
}

// Signed volume enclosed by the triangles (positive when they face outwards).
float Volume(const MeshData& m) {
    // Each triangle forms a tetrahedron with the origin, whose signed volume is a · (b × c) / 6.
    // On a closed mesh the parts outside cancel, so it does not matter where the origin lies; on
    // an open mesh the result means nothing. The sum is a double so that many small terms do not
    // lose digits.
    double v = 0.0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3)
        v += glm::dot(m.positions[m.indices[t]], glm::cross(m.positions[m.indices[t + 1]], m.positions[m.indices[t + 2]]));
    return static_cast<float>(v / 6.0);
}

TEST(MeshFactory, EveryShapeIsAValidMeshWithNormalsThatAgreeWithItsFaces) {
    for (const char* shape : {"sphere", "capsule", "box", "cylinder", "cone", "torus", "plane", "quad", "tube", "roundedBox", "lathe",
                              "sweep", "outerEar", "hairs"}) {
        SCOPED_TRACE(shape);
        MeshParams p = Shape(shape);
        // For a rounded box the radius rounds the edges, and twice its value has to fit into the
        // shortest side, so it gets a smaller one than the other shapes.
        p.radius = std::string(shape) == "roundedBox" ? 0.15f : 0.5f;
        // The outline starts and ends on the axis, where a ring shrinks to one point, and it
        // repeats the point (0.4, 0). Both are places where a lathe could emit triangles without
        // area, which the face check below would report.
        p.outline = {{0.0f, 0.0f}, {0.4f, 0.0f}, {0.4f, 0.0f}, {0.5f, 0.3f}, {0.2f, 0.8f}, {0.0f, 0.8f}};
        p.path = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.6f, 1.0f, 0.4f}, {0.0f, 1.2f, 0.8f}};
        p.profile = {0.3f, 0.5f, 0.2f};
        // Only the tube is roughened and bent, so that its normals are also tested on a wall that
        // is no longer a plain cylinder.
        p.noise = std::string(shape) == "tube" ? 0.1f : 0.0f;
        p.bend = std::string(shape) == "tube" ? 40.0f : 0.0f;
        auto m = MeshFactory::Make(p);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Problem(), "");
        // These sizes must match before the loops below run, as they use position indices to read
        // the normals. A failed ASSERT leaves the whole test, so the shapes after the failing one
        // are not tried.
        ASSERT_EQ(m->normals.size(), m->positions.size());
        ASSERT_EQ(m->uvs.size(), m->positions.size());
        for (const glm::vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
        int disagree = 0;
        for (std::size_t t = 0; t < m->indices.size(); t += 3) {
            const glm::vec3 face = FaceNormal(*m, t);
            EXPECT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
            // The three corner normals are summed because on a smooth surface each leans away from
            // the flat face a little. Only their common direction has to lie on the face's side.
            const glm::vec3 n = m->normals[m->indices[t]] + m->normals[m->indices[t + 1]] + m->normals[m->indices[t + 2]];
            if (glm::dot(face, n) <= 0.0f) ++disagree;
        }
        EXPECT_EQ(disagree, 0);
        EXPECT_LE(m->boundsMin.x, m->boundsMax.x);
    }
}

TEST(MeshFactory, ClosedShapesFaceOutwardsAndEncloseTheirVolume) {
    struct Case {
        MeshParams p;
        float volume;
        float tolerance;  // relative
    };
    MeshParams sphere = Shape("sphere"), box = Shape("box"), cyl = Shape("cylinder"), cone = Shape("cone"), cap = Shape("capsule"),
               torus = Shape("torus");
    // Flat facets cut inside a curved surface, so the segment counts and the relative tolerances
    // below belong together. A 64-sided prism with its corners on the circle holds about 0.16 %
    // less than the true cylinder, well within 1 %. Lowering a count may call for a wider
    // tolerance.
    sphere.radius = 0.7f;
    sphere.segments = 48;
    sphere.rings = 24;
    box.size = {1.0f, 2.0f, 3.0f};
    cyl.radius = 0.5f;
    cyl.height = 2.0f;
    cyl.segments = 64;
    cone.radius = 0.5f;
    cone.height = 1.5f;
    cone.segments = 64;
    cap.radius = 0.25f;
    // The capsule's height is measured from tip to tip: 1.5 less two radii of 0.25 leaves a
    // straight part of 1.0. The expected volume is therefore a cylinder of length 1.0 plus one
    // whole sphere.
    cap.height = 1.5f;
    cap.segments = 48;
    // The radius runs from the centre to the middle of the ring, and the thickness is the radius
    // of the ring's cross-section, not its diameter. With R = 1 and r = 0.25 the volume 2π²Rr² is
    // about 1.23.
    torus.radius = 1.0f;
    torus.thickness = 0.25f;
    torus.segments = 64;
    torus.rings = 32;
    // Rounded: the core box, its faces pushed out by r, quarter cylinders on the edges, a sphere at the corners.
    MeshParams rounded = Shape("roundedBox"), lathe = Shape("lathe"), sweep = Shape("sweep");
    rounded.size = {1.0f, 2.0f, 3.0f};
    rounded.radius = 0.2f;
    rounded.segments = 64;
    // The core's sides are the box's sides less twice the radius: 1 - 0.4, 2 - 0.4 and 3 - 0.4.
    // The twelve quarter cylinders add up to one full cylinder along each axis, and the eight
    // corners to one sphere. The total is about 5.80, against 6 for the sharp box. These numbers
    // must be changed together with the size and radius above.
    const float cx = 0.6f, cy = 1.6f, cz = 2.6f, r = 0.2f;
    const float roundedVolume = cx * cy * cz + 2.0f * r * (cx * cy + cy * cz + cx * cz) + kPi * r * r * (cx + cy + cz) +
                                4.0f / 3.0f * kPi * r * r * r;
    // Outline points are pairs of radius and height. This one goes from the axis out to 0.5, up to
    // 2 and back to the axis, so it must enclose the same volume as the cylinder above; the
    // repeated corners add nothing.
    lathe.outline = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 2.0f}, {0.5f, 2.0f}, {0.0f, 2.0f}};
    lathe.segments = 64;
    // A straight path of length 2. The expected volume is a cylinder of that length plus a whole
    // sphere, since each end carries a half-sphere cap beyond the path.
    sweep.path = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.0f}};
    sweep.radius = 0.25f;
    sweep.segments = 48;
    sweep.rings = 8;
    const std::vector<Case> cases = {
        {sphere, 4.0f / 3.0f * kPi * 0.343f, 0.02f},
        {box, 6.0f, 1e-4f},
        {cyl, kPi * 0.25f * 2.0f, 0.01f},
        {cone, kPi * 0.25f * 1.5f / 3.0f, 0.01f},
        {cap, kPi * 0.0625f * 1.0f + 4.0f / 3.0f * kPi * 0.015625f, 0.02f},
        {torus, 2.0f * kPi * kPi * 1.0f * 0.0625f, 0.02f},
        {rounded, roundedVolume, 0.01f},
        {lathe, kPi * 0.25f * 2.0f, 0.01f},
        {sweep, kPi * 0.0625f * 2.0f + 4.0f / 3.0f * kPi * 0.015625f, 0.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p.shape);
        auto m = MeshFactory::Make(c.p);
        ASSERT_NE(m, nullptr);
        // The sign matters as much as the size: a box wound inside out would give -6 and miss 6 ±
        // 0.0006.
        EXPECT_NEAR(Volume(*m), c.volume, c.volume * c.tolerance);
    }
}

TEST(MeshFactory, TheTubeIsSeenFromInsideAndFollowsItsProfile) {
    MeshParams p = Shape("tube");
    p.length = 2.0f;
    p.profile = {0.5f, 0.25f};
    p.segments = 32;
    p.rings = 16;
    auto m = MeshFactory::Make(p);
    ASSERT_NE(m, nullptr);
    for (std::size_t t = 0; t < m->indices.size(); t += 3) {
        const glm::vec3 c = Centroid(*m, t);
        // The tube runs along the z axis, so x and y of the centroid point from the axis to the
        // wall. The z part is left out because a narrowing wall also tilts along the tube.
        const glm::vec3 outward{c.x, c.y, 0.0f};
        EXPECT_LT(glm::dot(FaceNormal(*m, t), outward), 0.0f) << "triangle " << t / 3 << " faces outwards";
    }
    // The opening at z = 0 has the first radius, the far end the last.
    for (std::size_t i = 0; i < m->positions.size(); ++i) {
        const glm::vec3& q = m->positions[i];
        const float r = std::hypot(q.x, q.y);
        // Only vertices lying on the two end planes are compared; the rings between them, where
        // the radius goes from 0.5 to 0.25, are not.
        if (std::abs(q.z) < 1e-5f) { EXPECT_NEAR(r, 0.5f, 1e-4f); }
        if (std::abs(q.z - 2.0f) < 1e-5f) { EXPECT_NEAR(r, 0.25f, 1e-4f); }
    }
    EXPECT_NEAR(m->boundsMin.z, 0.0f, 1e-5f);
    EXPECT_NEAR(m->boundsMax.z, 2.0f, 1e-5f);
}

TEST(MeshFactory, TheOuterEarMeetsTheCanalAndLeavesTheViewIntoItClear) {
    MeshParams canal = Shape("tube"), ear = Shape("outerEar");
    // Radius, noise and segments have to be the same for both shapes, or their rings could not
    // match vertex for vertex.
    canal.radius = ear.radius = 0.6f;
    canal.noise = ear.noise = 0.04f;
    canal.length = 3.3f;
    ear.length = 7.0f;
    canal.segments = ear.segments = 48;
    ear.rings = 44;
    auto c = MeshFactory::Make(canal);
    auto e = MeshFactory::Make(ear);
    ASSERT_TRUE(c && e);
    // Its first ring is the canal's entry ring: no seam.
    for (std::size_t i = 0; i <= 48; ++i) EXPECT_LT(glm::distance(e->positions[i], c->positions[i]), 1e-5f) << i;
    // From a camera on the axis 1.4 before the entry, nothing of it stands in
    // front of the opening (as narrow as the entry's narrowest bump); and it
    // faces that camera.
    const glm::vec3 eye{0.0f, 0.0f, -1.4f};
    float opening = 1.0f;
    // Radius over distance is the tangent of the angle at which the eye sees a point. A radius of
    // 0.6 seen from 1.4 away gives about 0.43, and the smallest value round the ring is the clear
    // opening. The loop includes 48 because a ring of 48 segments has 49 vertices, ending where it
    // began.
    for (std::size_t i = 0; i <= 48; ++i) opening = std::min(opening, std::hypot(c->positions[i].x, c->positions[i].y) / -eye.z);
    int away = 0;
    for (std::size_t i = 0; i < e->positions.size(); ++i) {
        const glm::vec3& q = e->positions[i];
        // A vertex nearer to the eye may be closer to the axis in proportion: with an opening of
        // 0.43, one at half the distance, 0.7, needs a radius of at least 0.3. A vertex behind the
        // eye gives a negative ratio and fails too.
        EXPECT_GE(std::hypot(q.x, q.y) / (q.z - eye.z), opening - 1e-4f) << "vertex " << i;
    }
    for (std::size_t t = 0; t < e->indices.size(); t += 3)
        if (glm::dot(FaceNormal(*e, t), eye - Centroid(*e, t)) <= 0.0f) ++away;
    EXPECT_LT(away, static_cast<int>(e->indices.size() / 3 / 5));  // only the backs of the ridges
    // The ear's length is its reach sideways from the axis, not along it, so it has to get to 7 in
    // +y and in -x.
    EXPECT_GE(e->boundsMax.y, 7.0f - 1e-3f);
    EXPECT_LE(e->boundsMin.x, -7.0f + 1e-3f);
}

TEST(MeshFactory, HairsGrowFromTheWallInwardsFewerDeeperIn) {
    MeshParams p = Shape("hairs");
    p.radius = 0.63f;
    p.length = 1.4f;
    p.height = 0.12f;
    p.thickness = 0.005f;
    p.bend = 30.0f;
    p.segments = 26;
    p.rings = 8;
    auto m = MeshFactory::Make(p);
    ASSERT_NE(m, nullptr);
    // A strand is five vertices in a row: the first two are the sides of its root and the last is
    // its tip. The index arithmetic below depends on this layout.
    const std::size_t strands = m->positions.size() / 5;
    // 26 segments by 8 rings offer 208 places. Some must stay empty, as the growth thins out with
    // depth, but more than half have to be filled.
    EXPECT_GT(strands, 26u * 8u / 2u);
    EXPECT_LT(strands, 26u * 8u);
    // Strands are sorted by their root at z = 0.7, half the length of 1.4; a root exactly there
    // counts as deep.
    int near = 0, deep = 0;
    for (std::size_t s = 0; s < strands; ++s) {
        const glm::vec3 root = (m->positions[s * 5] + m->positions[s * 5 + 1]) * 0.5f, tip = m->positions[s * 5 + 4];
        EXPECT_NEAR(std::hypot(root.x, root.y), 0.63f, 1e-4f);
        // The tip must have left the wall by more than 0.03, a quarter of the hair's height of
        // 0.12.
        EXPECT_LT(std::hypot(tip.x, tip.y), 0.63f - 0.03f);  // pointing inwards
        EXPECT_LT(tip.z, root.z);                             // and towards the entry
        (root.z < 0.7f ? near : deep)++;
    }
    EXPECT_GT(near, deep);
}

TEST(MeshFactory, OpenSurfacesFaceTheirSide) {
    auto plane = MeshFactory::Make(Shape("plane"));
    auto quad = MeshFactory::Make(Shape("quad"));
    ASSERT_TRUE(plane && quad);
    // The plane faces up and the quad faces -z, towards a camera that looks along +z. The strict
    // comparison also fails on a triangle without area.
    for (std::size_t t = 0; t < plane->indices.size(); t += 3) EXPECT_GT(FaceNormal(*plane, t).y, 0.0f);
    for (std::size_t t = 0; t < quad->indices.size(); t += 3) EXPECT_LT(FaceNormal(*quad, t).z, 0.0f);
}

TEST(MeshFactory, BadParametersAreRefusedNamingTheField) {
    struct Case {
        const char* what;
        MeshParams p;
        const char* field;
    };
    std::vector<Case> cases;
    // Every case starts from a sphere with default values and changes only what it tests, so the
    // message can only be about that edit. The quotes in the field names keep a match from being
    // part of a longer name.
    auto add = [&](const char* what, auto edit, const char* field) {
        MeshParams p = Shape("sphere");
        edit(p);
        cases.push_back({what, p, field});
    };
    add("unknown shape", [](MeshParams& p) { p.shape = "dodecahedron"; }, "'shape'");
    add("zero radius", [](MeshParams& p) { p.radius = 0.0f; }, "'radius'");
    // NaN makes every ordered comparison false, so a check written as "radius <= 0" would let it
    // through.
    add("not a number", [](MeshParams& p) { p.radius = std::nanf(""); }, "'radius'");
    add("two segments", [](MeshParams& p) { p.segments = 2; }, "'segments'");
    add("huge segments", [](MeshParams& p) { p.segments = 100000; }, "'segments'");
    add("one ring on a sphere", [](MeshParams& p) { p.rings = 1; }, "'rings'");
    add("flat box", [](MeshParams& p) { p.shape = "box", p.size = {1, 0, 1}; }, "'size'");
    add("tube radius 0 in the profile", [](MeshParams& p) { p.shape = "tube", p.profile = {0.2f, 0.0f}; }, "'profile'");
    add("lathe of one point", [](MeshParams& p) { p.shape = "lathe", p.outline = {{0.1f, 0.0f}}; }, "'outline'");
    add("lathe inside out", [](MeshParams& p) { p.shape = "lathe", p.outline = {{0.1f, 0.0f}, {-0.1f, 1.0f}}; }, "'outline'");
    add("sweep without a path", [](MeshParams& p) { p.shape = "sweep"; }, "'path'");
    // Two equal points leave the path without a direction to sweep along.
    add("sweep standing still", [](MeshParams& p) { p.shape = "sweep", p.path = {{0, 0, 0}, {0, 0, 0}}; }, "'path'");
    add("unknown blend shape", [](MeshParams& p) { p.blendShapes.push_back({"x", "melt"}); }, "'blendShapes[0].kind'");
    add("zero stretch axis", [](MeshParams& p) { p.blendShapes.push_back({"x", "stretch", glm::vec3{0.0f}}); }, "'blendShapes[0].axis'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(c.p.Problem().find(c.field), std::string::npos) << c.p.Problem();
        // Make reports bad parameters by returning null, whereas reading them from a file throws,
        // as the next test shows.
        EXPECT_EQ(MeshFactory::Make(c.p), nullptr);
    }
}

TEST(MeshFactory, ReadingAMeshFromAFileChecksItsFields) {
    const auto good = nlohmann::json::parse(R"({"shape": "capsule", "radius": 0.1, "height": 0.6,
        "blendShapes": [{"name": "pull", "kind": "stretch", "axis": [0, 1, 0], "amount": 0.4}]})");
    MeshParams p;
    // The two names are passed in for the error messages; the file name is looked for in the
    // message further down.
    Fields f(good, "scene.json", "Wax");
    p.Read(f);
    EXPECT_EQ(p.shape, "capsule");
    ASSERT_EQ(p.blendShapes.size(), 1u);
    EXPECT_EQ(p.blendShapes[0].name, "pull");
    EXPECT_EQ(p.blendShapes[0].axis, glm::vec3(0, 1, 0));

    const auto bad = nlohmann::json::parse(R"({"shape": "capsule", "radius": -1})");
    MeshParams q;
    Fields g(bad, "scene.json", "Wax");
    try {
        q.Read(g);
        FAIL() << "a negative radius was accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("scene.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("'radius'"), std::string::npos);
    }
}

TEST(MeshFactory, EqualParametersShareOneMesh) {
    MeshParams a = Shape("cylinder"), b = Shape("cylinder"), c = Shape("cylinder");
    c.radius = 0.25f;
    // This compares pointers: equal parameters must give the very same mesh object, not just one
    // with equal contents.
    EXPECT_EQ(MeshFactory::Get(a), MeshFactory::Get(b));
    EXPECT_NE(MeshFactory::Get(a), MeshFactory::Get(c));
    EXPECT_NE(a.Key(), c.Key());
}

TEST(MeshFactory, BlendShapesMoveTheVerticesTheirKindSays) {
    MeshParams p = Shape("box");
    p.size = {1.0f, 1.0f, 2.0f};
    // The values are name, kind, axis, direction and amount. The box is 2 long in z, and the axis
    // of all five points that way.
    p.blendShapes = {{"grow", "stretch", {0, 0, 1}, {0, 1, 0}, 0.5f},
                     {"droop", "bend", {0, 0, 1}, {0, -1, 0}, 0.3f},
                     {"close", "pinch", {0, 0, 1}, {0, 1, 0}, 1.0f},
                     {"puff", "inflate", {0, 0, 1}, {0, 1, 0}, 0.1f},
                     {"lift", "move", {0, 0, 1}, {0, 2, 0}, 0.2f}};
    auto m = MeshFactory::Make(p);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->blendShapes.size(), 5u);
    // The lookup goes by the name given to the blend shape, not by its kind, and gives -1 when
    // there is none.
    EXPECT_EQ(m->BlendShapeIndex("pinch"), -1);
    EXPECT_EQ(m->BlendShapeIndex("close"), 2);
    for (std::size_t i = 0; i < m->positions.size(); ++i) {
        const glm::vec3& q = m->positions[i];
        const float t = (q.z + 1.0f) / 2.0f;  // 0 at the near end, 1 at the far end
        EXPECT_NEAR(glm::distance(m->blendShapes[0].positionDeltas[i], glm::vec3(0, 0, 0.5f * t)), 0.0f, 1e-5f);
        // The bend grows with the square of the distance along the axis: 0.3 at the far end, but
        // only 0.075 halfway. The stretch above grows evenly.
        EXPECT_NEAR(glm::distance(m->blendShapes[1].positionDeltas[i], glm::vec3(0, -0.3f * t * t, 0)), 0.0f, 1e-5f);
        // Pinch: the far end closes onto the axis, the near end stays.
        const glm::vec3 pinched = q + m->blendShapes[2].positionDeltas[i];
        EXPECT_NEAR(std::hypot(pinched.x, pinched.y), std::hypot(q.x, q.y) * (1.0f - t), 1e-5f);
        EXPECT_NEAR(glm::distance(m->blendShapes[3].positionDeltas[i], m->normals[i] * 0.1f), 0.0f, 1e-5f);
        // The direction was given with length 2, yet the vertices move by 0.2, so only the amount
        // sets the distance.
        EXPECT_NEAR(glm::distance(m->blendShapes[4].positionDeltas[i], glm::vec3(0, 0.2f, 0)), 0.0f, 1e-5f);
        // A stretch along z keeps the side faces' normals; a move turns none.
        if (std::abs(m->normals[i].z) < 0.5f) { EXPECT_NEAR(glm::length(m->blendShapes[0].normalDeltas[i]), 0.0f, 1e-5f); }
        EXPECT_NEAR(glm::length(m->blendShapes[4].normalDeltas[i]), 0.0f, 1e-5f);
    }
    // Bending turns the top face's normals.
    float turned = 0.0f;
    // The largest change is taken because the bend is flat at the near end. At the far end its
    // curve falls by 0.3 per unit of length, which tilts a normal by about 17 degrees.
    for (std::size_t i = 0; i < m->positions.size(); ++i)
        if (m->normals[i].y > 0.9f) turned = std::max(turned, glm::length(m->blendShapes[1].normalDeltas[i]));
    EXPECT_GT(turned, 0.05f);
}

TEST(MeshFactory, ACodeMadeShapeIsAlsoATriangleMeshForColliders) {
    MeshFactory::Register("TestWedge", [](const MeshParams& p) {
        auto m = std::make_shared<MeshData>();
        // The maker fills in only positions and indices; the normals checked below are added on
        // the way through Get.
        m->positions = {{0, 0, 0}, {0, 1, 0}, {p.radius, 0, 0}};
        m->indices = {0, 1, 2};
        return m;
    });
    EXPECT_TRUE(MeshFactory::IsKnownShape("TestWedge"));
    MeshParams p = Shape("TestWedge");
    auto drawn = MeshFactory::Get(p);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->normals.size(), 3u);  // made for it
    // The collider's lookup by shape name must return the same object as the drawn mesh, so the
    // pointers are compared as their common base type.
    EXPECT_EQ(TriangleMeshes::Find("TestWedge").get(), static_cast<const TriangleMesh*>(drawn.get()));
}

// Meshes are found again by the parameters' exact bytes before their text key
// is written: that must not change which parameters share a mesh, and a shape
// registered again must drop the meshes of its old maker from both.
TEST(MeshFactory, TheCacheSharesByTheTextKeyAndForgetsAReRegisteredShape) {
    MeshParams a = Shape("cylinder"), near = Shape("cylinder");
    // The next float towards 1 has other bytes but is written the same in the text key, so both
    // must end up with one mesh.
    near.radius = std::nextafter(a.radius, 1.0f);  // equal to six digits
    ASSERT_NE(near.radius, a.radius);
    EXPECT_EQ(MeshFactory::Get(a), MeshFactory::Get(near));
    EXPECT_EQ(MeshFactory::Get(near), MeshFactory::Get(near));

    auto wedge = [](float x) {
        // The maker is kept and called after wedge has returned, so it holds its own copy of x.
        return [x](const MeshParams&) {
            auto m = std::make_shared<MeshData>();
            m->positions = {{0, 0, 0}, {0, 1, 0}, {x, 0, 0}};
            m->indices = {0, 1, 2};
            return m;
        };
    };
    MeshFactory::Register("TestRemade", wedge(1.0f));
    const MeshParams p = Shape("TestRemade");
    ASSERT_NE(MeshFactory::Get(p), nullptr);
    EXPECT_EQ(MeshFactory::Get(p)->positions[2].x, 1.0f);
    // The parameters are unchanged, so their bytes and text key are too. If either lookup still
    // held the old mesh, x would come back as 1.
    MeshFactory::Register("TestRemade", wedge(2.0f));
    EXPECT_EQ(MeshFactory::Get(p)->positions[2].x, 2.0f);
}

}  // namespace
}  // namespace ec
