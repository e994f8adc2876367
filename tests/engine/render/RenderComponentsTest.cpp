// The render components as the game and the scene files see them, headless:
// which camera is the main one and how it maps the world to the screen,
// blend-shape weights, line points, scene fields, and the mesh a collider
// shares with the renderer.
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlendShapes.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderLists.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

namespace ec::test {
namespace {

using RenderComponents = EngineFixture;

// The choice follows each change of tag, active object and enabled component. The tag wins only
// while its camera can be used: an inactive tagged object gives way to the first enabled camera,
// and with neither left the result is null.
TEST_F(RenderComponents, TheMainCameraIsTheTaggedOneElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject& a = GameObject::Create("A");
    auto& first = a.AddComponent<Camera>();
    GameObject& b = GameObject::Create("B");
    auto& tagged = b.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &first);
    b.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &tagged);
    b.SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    b.SetActive(true);
    EXPECT_EQ(Camera::Main(), &tagged);
}

TEST_F(RenderComponents, TheCameraMapsTheWorldToPixelsFromTheBottomLeft) {
    GameObject& o = GameObject::Create("Cam");
    auto& cam = o.AddComponent<Camera>();
    // The angle spans the height of the view. Half of 90 degrees has a tangent of 1, so the
    // visible half-height equals the distance ahead.
    cam.fieldOfView = 90.0f;
    o.GetTransform().SetPosition({0.0f, 0.0f, -2.0f});
    const glm::vec2 screen{1080.0f, 1920.0f};
    const glm::vec3 ahead = cam.WorldToScreenPoint({0.0f, 0.0f, 0.0f}, screen);
    EXPECT_NEAR(ahead.x, 540.0f, 1e-2f);
    EXPECT_NEAR(ahead.y, 960.0f, 1e-2f);
    // The third value is the distance in front of the camera in world units, 0 - (-2) = 2, not a
    // depth between 0 and 1.
    EXPECT_NEAR(ahead.z, 2.0f, 1e-4f);
    // Left-handed, y up: +x is to the right of the screen, +y towards the top.
    EXPECT_GT(cam.WorldToScreenPoint({0.5f, 0.0f, 0.0f}, screen).x, 540.0f);
    EXPECT_GT(cam.WorldToScreenPoint({0.0f, 0.5f, 0.0f}, screen).y, 960.0f);
    // With a 90 degree view, a point 2 ahead and 2 up sits on the top edge.
    EXPECT_NEAR(cam.WorldToScreenPoint({0.0f, 2.0f, 0.0f}, screen).y, 1920.0f, 0.5f);

    // A ray through a pixel passes through the point that maps to that pixel.
    o.GetTransform().SetEulerAngles({10.0f, 20.0f, 0.0f});
    const glm::vec3 target{0.3f, -0.2f, 1.5f};
    const glm::vec3 px = cam.WorldToScreenPoint(target, screen);
    const Ray ray = cam.ScreenPointToRay(glm::vec2(px), screen);
    const glm::vec3 toTarget = glm::normalize(target - ray.origin);
    // Both vectors have length 1, so a dot product of 1 means that they point the same way. This
    // also fails if the ray's direction is not normalised.
    EXPECT_NEAR(glm::dot(toTarget, ray.direction), 1.0f, 1e-4f);
}

TEST_F(RenderComponents, BlendShapeWeightsStayWithinZeroToHundred) {
    GameObject& o = GameObject::Create("Wax");
    auto& mr = o.AddComponent<MeshRenderer>();
    MeshParams p;
    p.shape = "capsule";
    p.blendShapes = {{"pull", "stretch"}};
    // BlendShapes takes its count and names from the mesh of the renderer on the same object.
    mr.SetMesh(p);
    auto& bs = o.AddComponent<BlendShapes>();
    EXPECT_EQ(bs.BlendShapeCount(), 1);
    EXPECT_EQ(bs.GetBlendShapeIndex("pull"), 0);
    EXPECT_EQ(bs.GetBlendShapeWeight(0), 0.0f);

    const auto v0 = bs.Version();
    bs.SetBlendShapeWeight(0, 40.0f);
    EXPECT_EQ(bs.GetBlendShapeWeight(0), 40.0f);
    // The version tells users of the weights when to blend again, so it has to change with a
    // weight and stay put when the same value is set twice.
    EXPECT_NE(bs.Version(), v0);
    const auto v1 = bs.Version();
    bs.SetBlendShapeWeight(0, 40.0f);
    EXPECT_EQ(bs.Version(), v1);  // no change, nothing to re-blend
    // Values outside the range are clamped, not refused: 130 becomes 100 and -5 becomes 0.
    bs.SetBlendShapeWeight(0, 130.0f);
    EXPECT_EQ(bs.GetBlendShapeWeight(0), 100.0f);
    bs.SetBlendShapeWeight(0, -5.0f);
    EXPECT_EQ(bs.GetBlendShapeWeight(0), 0.0f);

    // A blend shape the mesh does not have: ignored, one warning.
    const int warnings = log::Count(log::Level::Warn);
    // Indices 1 and -1 are both outside the single blend shape. The two calls together may add
    // only one warning, so a script that repeats the mistake does not flood the log. The count is
    // compared with the one taken before, as earlier code may have logged too.
    bs.SetBlendShapeWeight(1, 50.0f);
    bs.SetBlendShapeWeight(-1, 50.0f);
    EXPECT_EQ(bs.GetBlendShapeWeight(1), 0.0f);
    EXPECT_EQ(log::Count(log::Level::Warn), warnings + 1);
}

TEST_F(RenderComponents, LinePointsAreKeptInWorldOrObjectSpace) {
    GameObject& o = GameObject::Create("Laser");
    o.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    auto& line = o.AddComponent<LineRenderer>();
    // The count has to be set first: SetPosition writes into existing points and never adds one.
    // Point 0 is left at the origin.
    line.SetPositionCount(2);
    line.SetPosition(1, {0.0f, 0.0f, 2.0f});
    line.SetPosition(5, {9.0f, 9.0f, 9.0f});  // ignored
    EXPECT_EQ(line.PositionCount(), 2);
    EXPECT_EQ(line.GetPosition(1), glm::vec3(0, 0, 2));
    EXPECT_EQ(line.GetPosition(7), glm::vec3(0.0f));
    std::vector<glm::vec3> world{{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};  // refilled, not appended to
    // Points are in world space by default, so the object's position of x = 1 has no effect here.
    line.WorldPositions(world);
    EXPECT_EQ(world, (std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 2}}));
    // Now the stored points are relative to the object: (0, 0, 2) comes out as (1, 0, 2), while
    // the stored values stay as they were.
    line.useWorldSpace = false;
    line.WorldPositions(world);
    ASSERT_EQ(world.size(), 2u);
    EXPECT_EQ(world[1], glm::vec3(1, 0, 2));
    // Without an end colour or width of its own, the line keeps the start values along its whole
    // length.
    EXPECT_EQ(line.EndColor(), line.color);
    EXPECT_EQ(line.EndWidth(), line.width);
    // Hidden lines leave the draw list.
    EXPECT_EQ(RenderLists::Get().lines.size(), 1u);
    line.SetEnabled(false);
    EXPECT_TRUE(RenderLists::Get().lines.empty());
}

TEST_F(RenderComponents, SceneFilesDescribeWhatIsDrawn) {
    WriteAsset("Test/Lit Ball", nlohmann::json::parse(R"({
        "name": "Ball", "tag": "MainCamera",
        "components": [
            {"type": "Camera", "fieldOfView": 40, "backgroundColor": [0.1, 0.2, 0.3, 1]},
            {"type": "MeshRenderer", "mesh": {"shape": "sphere", "radius": 0.3,
                "blendShapes": [{"name": "squash", "kind": "bend", "direction": [0, -1, 0]}]},
             "color": [1, 0.5, 0.5, 0.5], "smoothness": 0.8, "emission": [0.1, 0, 0], "highlightColor": [0, 1, 0]},
            {"type": "BlendShapes", "weights": [25]},
            {"type": "ContactShadow", "radius": 0.2, "offset": [0, -0.1, 0]},
            {"type": "Light", "lightType": "Spot", "range": 4, "spotAngle": 50, "intensity": 2},
            {"type": "LineRenderer", "positions": [[0,0,0],[0,1,0]], "width": 0.01, "additive": true},
            {"type": "RenderSettings", "ambientIntensity": 0.5}
        ]})"));
    auto tmpl = Resources::LoadTemplate("Test/Lit Ball");
    ASSERT_NE(tmpl, nullptr);
    // One object carries all the components, so this also shows that they can be read and live
    // side by side.
    GameObject& o = GameObject::Instantiate(*tmpl);
    auto* cam = o.GetComponent<Camera>();
    auto* mr = o.GetComponent<MeshRenderer>();
    auto* bs = o.GetComponent<BlendShapes>();
    auto* light = o.GetComponent<Light>();
    ASSERT_TRUE(cam && mr && bs && light);
    EXPECT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_EQ(Camera::Main(), cam);
    ASSERT_NE(mr->SharedMesh(), nullptr);
    EXPECT_EQ(mr->SharedMesh()->blendShapes.size(), 1u);
    // The file has no switch for transparency; it follows from the colour's alpha of 0.5.
    EXPECT_TRUE(mr->material.Transparent());
    EXPECT_EQ(mr->material.smoothness, 0.8f);
    // The file gives weights by position, so the first one belongs to the mesh's first blend
    // shape, "squash".
    EXPECT_EQ(bs->GetBlendShapeWeight(0), 25.0f);
    EXPECT_EQ(light->lightType, LightType::Spot);
    EXPECT_EQ(light->range, 4.0f);
    EXPECT_TRUE(o.GetComponent<LineRenderer>()->additive);
    EXPECT_EQ(RenderSettings::Current().intensity, 0.5f);
    EXPECT_EQ(mr->material.highlightColor, glm::vec3(0.0f, 1.0f, 0.0f));
    // The file sets only the highlight's colour; its strength starts at 0.
    EXPECT_EQ(mr->Highlight(), 0.0f);
    auto* shadow = o.GetComponent<ContactShadow>();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->radius, 0.2f);
    // Opacity and softness are not in the file, so these are the component's defaults. Changing a
    // default changes every scene that leaves the field out.
    EXPECT_EQ(shadow->opacity, 0.45f);
    EXPECT_EQ(shadow->softness, 0.6f);
    EXPECT_EQ(shadow->offset, glm::vec3(0.0f, -0.1f, 0.0f));
    EXPECT_EQ(RenderLists::Get().contactShadows.size(), 1u);
    // Deactivating the object takes its components out of the draw lists, just as disabling a
    // single component does.
    o.SetActive(false);
    EXPECT_TRUE(RenderLists::Get().contactShadows.empty());

    // "mesh": "name" is short for a shape with its defaults.
    WriteAsset("Test/Box", nlohmann::json::parse(R"({"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "box"}]})"));
    auto box = Resources::LoadTemplate("Test/Box");
    ASSERT_NE(box, nullptr);
    // Six faces of four corners each: corners are not shared between faces, because each face
    // needs its own normal.
    EXPECT_EQ(GameObject::Instantiate(*box).GetComponent<MeshRenderer>()->SharedMesh()->VertexCount(), 24u);
}

TEST_F(RenderComponents, BadRenderFieldsStopTheLoadNamingTheField) {
    // A field inside a nested object is named with its path, as in 'mesh.segments', so the message
    // leads to the right place in the file.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"type": "MeshRenderer", "mesh": "blob"})", "'mesh'"},
        {R"({"type": "MeshRenderer", "mesh": {"shape": "sphere", "segments": 1}})", "'mesh.segments'"},
        {R"({"type": "MeshRenderer", "smoothness": 2})", "'smoothness'"},
        {R"({"type": "Camera", "fieldOfView": 0})", "'fieldOfView'"},
        {R"({"type": "Light", "lightType": "Area"})", "'lightType'"},
        {R"({"type": "Light", "range": -1})", "'range'"},
        {R"({"type": "ContactShadow", "opacity": 1.5})", "'opacity'"},
        {R"({"type": "Camera", "renderScale": 0.2})", "'renderScale'"},
        {R"({"type": "ContactShadow", "radius": -0.1})", "'radius'"},
    };
    int n = 0;
    for (const auto& [component, field] : cases) {
        SCOPED_TRACE(component);
        // Each case is written under its own path, so none can pick up the text of another.
        const std::string path = "Test/Bad " + std::to_string(n++);
        WriteAssetText(path, R"({"name": "Bad", "components": [)" + component + "]}");
        auto tmpl = Resources::LoadTemplate(path);
        // Loading the template succeeds even with a bad value; the component's fields are checked
        // only when an object is made from it.
        ASSERT_NE(tmpl, nullptr);
        try {
            GameObject::Instantiate(*tmpl);
            // ADD_FAILURE records the problem and carries on, so one accepted value does not hide
            // the remaining cases.
            ADD_FAILURE() << "the load went on";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
        }
        // A failed load must not leave a half-built object in the scene.
        EXPECT_EQ(GameObject::Find("Bad"), nullptr);
    }
}

TEST_F(RenderComponents, AMeshColliderHitsTheTrianglesThatAreDrawn) {
    GameObject& ear = GameObject::Create("Ear");
    auto& mr = ear.AddComponent<MeshRenderer>();
    MeshParams canal;
    canal.shape = "tube";
    canal.length = 2.0f;
    canal.radius = 0.4f;
    mr.SetMesh(canal);
    auto& collider = ear.AddComponent<MeshCollider>();
    // The collider is given no mesh; it takes the renderer's, and shares the object instead of
    // copying it.
    EXPECT_EQ(collider.SharedMesh().get(), static_cast<const TriangleMesh*>(mr.SharedMesh().get()));
    Frames(2);
    RaycastHit hit;
    // The ray starts on the axis halfway along the tube and goes out along +x, so it meets the
    // wall from inside, the side the tube's triangles face. The wall is made of flat facets that
    // may lie slightly inside the radius of 0.4, hence the tolerance of 0.01.
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, hit, 5.0f));
    EXPECT_NEAR(hit.point.x, 0.4f, 0.01f);
    EXPECT_EQ(hit.gameObject, &ear);
}

}  // namespace
}  // namespace ec::test
