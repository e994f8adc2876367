// Draws a small scene in a real GL context (SDL's offscreen driver, no
// display needed) and checks the picture: the lit sphere is there, shaded,
// in front of the clear colour, and the PNG file is written. Skipped where
// the machine has no working GL.
#include <gtest/gtest.h>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <filesystem>
#include <SDL.h>
#include <imgui.h>
#include <stb_image.h>
#include "engine/core/Log.h"
#include "engine/main/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/gl/Renderer.h"
#include "engine/gl/Sprites.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "tests/support/EngineFixture.h"

namespace ec::test {
namespace {

class RenderWindowTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig config;
        config.width = 270;
        config.height = 480;
        config.hidden = true;
        config.targetFrameRate = 0;
        config.notices = {Application::NotifyPause, Application::NotifyFocus, Application::Quit};
        const int errors = log::Count(log::Level::Error);
        if (!Window::Open(config)) {
            // No display or no GL 3.3 is the machine's; a renderer that does
            // not start is ours.
            ASSERT_EQ(log::Count(log::Level::Error), errors) << "the window opened but the renderer did not start";
            GTEST_SKIP() << "no OpenGL 3.3 here";
        }
    }
    void TearDown() override {
        Window::Close();
        EngineFixture::TearDown();
    }
};

glm::u8vec3 Pixel(const std::vector<std::uint8_t>& rgba, glm::ivec2 size, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

TEST_F(RenderWindowTest, DrawsALitMeshInFrontOfTheClearColour) {
    GameObject& camObj = GameObject::Create("Main Camera");
    camObj.SetTag("MainCamera");
    auto& cam = camObj.AddComponent<Camera>();
    cam.backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
    camObj.GetTransform().SetPosition({0.0f, 0.0f, -3.0f});

    GameObject& ball = GameObject::Create("Ball");
    auto& mr = ball.AddComponent<MeshRenderer>();
    MeshParams sphere;
    sphere.shape = "sphere";
    sphere.radius = 0.8f;
    mr.SetMesh(sphere);
    mr.material.color = {0.9f, 0.5f, 0.4f, 1.0f};

    GameObject& lamp = GameObject::Create("Lamp");
    auto& light = lamp.AddComponent<Light>();
    light.lightType = LightType::Point;
    light.range = 10.0f;
    light.intensity = 1.5f;
    lamp.GetTransform().SetPosition({-2.0f, 2.0f, -3.0f});
    Frames(1);

    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    ASSERT_TRUE(Renderer::Capture(rgba, size));
    ASSERT_EQ(size, glm::ivec2(270, 480));
    EXPECT_EQ(Input::ScreenSize(), size);
    // Corner: the clear colour. Centre: the ball, lit more on the lamp's side
    // (upper left) than on the far side.
    const glm::u8vec3 corner = Pixel(rgba, size, 2, 2);
    EXPECT_NEAR(corner.r, 26, 2);
    EXPECT_NEAR(corner.g, 51, 2);
    EXPECT_NEAR(corner.b, 77, 2);
    const glm::u8vec3 centre = Pixel(rgba, size, 135, 240);
    EXPECT_GT(centre.r, 100);
    EXPECT_GT(centre.r, centre.b);
    const glm::u8vec3 litSide = Pixel(rgba, size, 100, 200), farSide = Pixel(rgba, size, 170, 280);
    EXPECT_GT(litSide.r, farSide.r + 20);
    EXPECT_GT(Renderer::Stats().meshes, 0);

    const auto file = std::filesystem::temp_directory_path() / ("ec-render-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(Renderer::Screenshot(file));
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    stbi_image_free(png);
    if (const char* keep = std::getenv("EC_KEEP_SCREENSHOT")) std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(file);
}

// A camera at (0, 0, -3) looking along +z and a lamp beside it.
// The main camera, 3 in front of the origin, on black.
void BlackCamera() {
    GameObject& camObj = GameObject::Create("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<Camera>().backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    camObj.GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
}

// A dim directional light.
void Sun() {
    auto& sun = GameObject::Create("Sun").AddComponent<Light>();
    sun.lightType = LightType::Directional;
    sun.intensity = 0.4f;
}

void CameraAndLamp() {
    BlackCamera();
    auto& light = GameObject::Create("Lamp").AddComponent<Light>();
    light.lightType = LightType::Point;
    light.range = 20.0f;
    light.intensity = 1.2f;
    light.GetTransform().SetPosition({-1.0f, 1.5f, -3.0f});
}

MeshRenderer& Mesh(const char* name, const char* shape, glm::vec3 at, glm::vec4 colour) {
    GameObject& o = GameObject::Create(name);
    o.GetTransform().SetPosition(at);
    auto& mr = o.AddComponent<MeshRenderer>();
    MeshParams p;
    p.shape = shape;
    p.radius = 0.3f;
    p.size = glm::vec3(0.35f);
    mr.SetMesh(p);
    mr.material.color = colour;
    return mr;
}

int Brightness(glm::u8vec3 p) { return p.r + p.g + p.b; }

TEST_F(RenderWindowTest, ObjectsSharingAMeshAreOneDrawWithTheSamePixels) {
    CameraAndLamp();
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 6; ++i) {
        MeshRenderer& b = Mesh("Box", "box", {-0.75f + 0.3f * static_cast<float>(i), 0.6f * static_cast<float>(i % 2) - 0.3f, 0.0f},
                               {0.2f + 0.15f * static_cast<float>(i), 0.5f, 0.9f - 0.1f * static_cast<float>(i), 1.0f});
        b.GetTransform().SetEulerAngles({20.0f * static_cast<float>(i), 35.0f, 10.0f});
        b.GetTransform().SetLocalScale({1.0f, 0.6f + 0.1f * static_cast<float>(i), 0.8f});
        b.material.smoothness = 0.1f * static_cast<float>(i);
        b.material.emission = {0.05f * static_cast<float>(i), 0.0f, 0.0f};
        boxes.push_back(&b);
    }
    boxes[4]->material.unlit = true;
    boxes[2]->SetHighlight(0.7f);
    boxes[5]->GetTransform().SetLocalScale({-1.0f, 1.0f, 0.8f});  // mirrored: culled the other way, a batch of its own
    boxes[3]->material.unlit = true;                             // unlit: another program, a batch with box 4
    Frames(1);
    std::vector<std::uint8_t> batched, single;
    glm::ivec2 size{0};
    ASSERT_TRUE(Renderer::Capture(batched, size));
    EXPECT_EQ(Renderer::Stats().meshes, 6);
    EXPECT_EQ(Renderer::Stats().drawCalls, 3);

    // Each box with its own copy of the mesh: one draw each, the same picture.
    for (MeshRenderer* b : boxes) b->SetMesh(std::shared_ptr<const MeshData>(MeshFactory::Make(b->Params())));
    ASSERT_TRUE(Renderer::Capture(single, size));
    EXPECT_EQ(Renderer::Stats().drawCalls, 6);
    int lit = 0, off = 0;
    for (std::size_t i = 0; i < batched.size(); i += 4) {
        if (batched[i] + batched[i + 1] + batched[i + 2] > 30) ++lit;
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(batched[i + c] - single[i + c]) > 1) ++off;
    }
    EXPECT_GT(lit, 5000);
    EXPECT_EQ(off, 0);
}

// Still meshes of different shapes are merged after two draws into a few
// draws with the very same pixels; one that changes is drawn on its own again.
TEST_F(RenderWindowTest, StillMeshesAreMergedIntoFewDrawsWithTheSamePixels) {
    CameraAndLamp();
    const char* shapes[] = {"box", "sphere", "cylinder", "capsule", "box", "sphere"};
    std::vector<MeshRenderer*> parts;
    for (int i = 0; i < 6; ++i) {
        const auto f = static_cast<float>(i);
        MeshRenderer& m = Mesh("Part", shapes[i], {-0.75f + 0.3f * f, 0.6f * static_cast<float>(i % 2) - 0.3f, 0.1f * f},
                               {0.2f + 0.15f * f, 0.5f, 0.9f - 0.1f * f, 1.0f});
        m.GetTransform().SetEulerAngles({20.0f * f, 35.0f, 10.0f});
        m.material.smoothness = 0.15f * f;
        parts.push_back(&m);
    }
    parts[1]->material.noise = 0.5f;      // a program of its own
    parts[2]->material.doubleSided = true;  // culled otherwise
    parts[3]->GetTransform().SetLocalScale({-1.0f, 1.0f, 0.8f});  // mirrored: its triangles turned
    std::vector<std::uint8_t> instanced, merged, changed;
    glm::ivec2 size{0};
    ASSERT_TRUE(Renderer::Capture(instanced, size));
    EXPECT_EQ(Renderer::Stats().drawCalls, 5);  // the two boxes share a mesh
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Renderer::Capture(merged, size));
    EXPECT_EQ(Renderer::Stats().meshes, 6);
    EXPECT_EQ(Renderer::Stats().drawCalls, 3);  // plain, noisy, double-sided
    int lit = 0, off = 0;  // positions transformed on the CPU may round a pixel's colour the other way
    for (std::size_t i = 0; i < merged.size(); i += 4) {
        if (instanced[i] + instanced[i + 1] + instanced[i + 2] > 30) ++lit;
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(merged[i + c] - instanced[i + c]) > 1) ++off;
    }
    EXPECT_GT(lit, 5000);
    EXPECT_EQ(off, 0);

    // Recoloured: drawn on its own with its new look; hidden: gone.
    const glm::ivec2 at{135 + 59, 240 + 40};  // the middle of part 4 (x 0.45, y -0.3, z 0.4)
    parts[4]->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    parts[0]->GetGameObject().SetActive(false);
    ASSERT_TRUE(Renderer::Capture(changed, size));
    EXPECT_EQ(Renderer::Stats().meshes, 5);
    EXPECT_EQ(Renderer::Stats().drawCalls, 4);
    const glm::u8vec3 was = Pixel(instanced, size, at.x, at.y), now = Pixel(changed, size, at.x, at.y);
    EXPECT_GT(now.r, was.r);
    EXPECT_LT(now.g + 40, was.g);
    const glm::ivec2 gone{135 - 112, 240 + 45};  // part 0 (x -0.75, y -0.3)
    EXPECT_GT(Brightness(Pixel(instanced, size, gone.x, gone.y)), 30);
    EXPECT_EQ(Brightness(Pixel(changed, size, gone.x, gone.y)), 0);
}

// Each draw is shaded by the lights that reach it: a short lamp lights the
// ball beside it, instanced or merged, and not the one beyond its range; a
// light with no intensity is left out everywhere.
TEST_F(RenderWindowTest, EachDrawIsShadedByTheLightsThatReachIt) {
    BlackCamera();
    Sun();
    auto& lamp = GameObject::Create("Lamp").AddComponent<Light>();
    lamp.lightType = LightType::Point;
    lamp.range = 0.9f;
    lamp.intensity = 4.0f;
    // 1 from the near ball's centre, 0.7 from its front; 1.7 from the far one's centre.
    lamp.GetTransform().SetPosition({0.0f, 0.7f, -1.0f});
    auto& off = GameObject::Create("Off").AddComponent<Light>();
    off.lightType = LightType::Point;
    off.intensity = 0.0f;
    Mesh("Near", "sphere", {0.0f, 0.7f, 0.0f}, {0.8f, 0.6f, 0.5f, 1.0f});
    Mesh("Far", "sphere", {0.0f, -0.7f, 0.0f}, {0.8f, 0.6f, 0.5f, 1.0f}).material.noise = 0.4f;  // a draw of its own
    const glm::ivec2 nearFront{135, 240 - 103}, farFront{135, 240 + 103};

    std::vector<std::uint8_t> instanced, merged, dark;
    glm::ivec2 size{0};
    ASSERT_TRUE(Renderer::Capture(instanced, size));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Renderer::Capture(merged, size));
    lamp.intensity = 0.0f;
    ASSERT_TRUE(Renderer::Capture(dark, size));
    EXPECT_GT(Brightness(Pixel(instanced, size, nearFront.x, nearFront.y)),
              Brightness(Pixel(dark, size, nearFront.x, nearFront.y)) + 60);
    EXPECT_GT(Brightness(Pixel(merged, size, nearFront.x, nearFront.y)),
              Brightness(Pixel(dark, size, nearFront.x, nearFront.y)) + 60);
    EXPECT_EQ(Pixel(instanced, size, farFront.x, farFront.y), Pixel(dark, size, farFront.x, farFront.y));
    EXPECT_GT(Brightness(Pixel(dark, size, farFront.x, farFront.y)), 30);  // the sun still lights it
}

// After the warm-up a draw that needs fewer lights than any program drawn so
// far borrows one with more, its extra lights dark: no program built, the
// very same pixels as the one built for it.
TEST_F(RenderWindowTest, ADrawWithFewerLightsBorrowsAWarmProgramWithTheSamePixels) {
    BlackCamera();
    Sun();
    auto* lamp = &GameObject::Create("Lamp").AddComponent<Light>();
    lamp->lightType = LightType::Point;
    lamp->range = 3.0f;
    lamp->GetTransform().SetPosition({-1.0f, 1.0f, -1.5f});
    Mesh("Ball", "sphere", {0.0f, 0.0f, 0.0f}, {0.8f, 0.6f, 0.5f, 1.0f});
    while (!Renderer::WarmUp(0.0)) {
    }
    std::vector<std::uint8_t> borrowed, built;
    glm::ivec2 size{0};
    ASSERT_TRUE(Renderer::Capture(borrowed, size));
    EXPECT_EQ(Renderer::Stats().coldPrograms, 0);
    lamp->range = 0.1f;  // the lamp now lights nothing: the sun alone, in the two-light program
    ASSERT_TRUE(Renderer::Capture(borrowed, size));
    EXPECT_EQ(Renderer::Stats().coldPrograms, 0);
    lamp->intensity = 0.0f;  // now the frame has one light: its own program
    ASSERT_TRUE(Renderer::Capture(built, size));
    EXPECT_EQ(Renderer::Stats().coldPrograms, 1);
    EXPECT_EQ(borrowed, built);
}

TEST_F(RenderWindowTest, TheReachHighlightGlowsAtTheRimAndBrightensALittle) {
    CameraAndLamp();
    MeshRenderer& ball = Mesh("Ball", "sphere", {0.0f, 0.0f, 0.0f}, {0.93f, 0.7f, 0.62f, 1.0f});
    ball.SetHighlight(-2.0f);
    EXPECT_EQ(ball.Highlight(), 0.0f);
    Frames(1);
    std::vector<std::uint8_t> plain, marked;
    glm::ivec2 size{0};
    ASSERT_TRUE(Renderer::Capture(plain, size));
    ball.SetHighlight(5.0f);
    EXPECT_EQ(ball.Highlight(), 1.0f);
    ASSERT_TRUE(Renderer::Capture(marked, size));
    // The ball is about 90 px across: its centre, and a point near its right edge.
    const glm::ivec2 centre{135, 240}, rim{135 + 41, 240};
    const glm::u8vec3 c0 = Pixel(plain, size, centre.x, centre.y), c1 = Pixel(marked, size, centre.x, centre.y);
    const glm::u8vec3 r0 = Pixel(plain, size, rim.x, rim.y), r1 = Pixel(marked, size, rim.x, rim.y);
    EXPECT_GT(Brightness(c1), Brightness(c0) + 8);
    EXPECT_GT(Brightness(r1), Brightness(r0) + 90);
    EXPECT_GT(Brightness(r1) - Brightness(r0), 2 * (Brightness(c1) - Brightness(c0)));
    EXPECT_GT(r1.g - r0.g, r1.b - r0.b);  // warm: more yellow than blue
    ball.SetHighlight(0.0f);
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(Renderer::Capture(again, size));
    EXPECT_EQ(again, plain);
}

TEST_F(RenderWindowTest, ContactShadowsDarkenTheWallBelowInOneDrawAndHideWithTheirObject) {
    CameraAndLamp();
    GameObject& wall = GameObject::Create("Wall");
    auto& wallMesh = wall.AddComponent<MeshRenderer>();
    MeshParams quad;
    quad.shape = "quad";
    quad.size = {4.0f, 4.0f, 1.0f};
    wallMesh.SetMesh(quad);
    wallMesh.material.color = {0.9f, 0.75f, 0.7f, 1.0f};
    // Shadow casters standing on the wall: their +y towards the camera.
    const glm::quat up = glm::angleAxis(glm::radians(-90.0f), glm::vec3{1.0f, 0.0f, 0.0f});
    auto caster = [&](glm::vec3 at) -> ContactShadow& {
        GameObject& o = GameObject::Create("Caster");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetRotation(up);
        auto& c = o.AddComponent<ContactShadow>();
        c.radius = 0.3f;
        c.opacity = 0.5f;
        c.softness = 0.5f;
        return c;
    };
    ContactShadow& left = caster({-0.6f, 0.6f, 0.0f});
    ContactShadow& right = caster({0.6f, 0.6f, 0.0f});
    ContactShadow& off = caster({-0.6f, -0.6f, 0.0f});
    ContactShadow& hidden = caster({0.6f, -0.6f, 0.0f});
    ContactShadow& grown = caster({0.0f, 0.0f, -0.1f});
    grown.offset = {0.0f, -0.1f, 0.0f};  // down to the wall
    grown.GetTransform().SetLocalScale(glm::vec3(0.0f));
    off.SetEnabled(false);
    hidden.GetGameObject().SetActive(false);
    // A ball in front of the right shadow's centre stays as it is.
    MeshRenderer& ball = Mesh("Ball", "sphere", {0.44f, 0.44f, -0.8f}, {0.3f, 0.8f, 0.3f, 1.0f});
    ball.GetTransform().SetLocalScale(glm::vec3(0.25f));
    Frames(1);
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    ASSERT_TRUE(Renderer::Capture(rgba, size));
    EXPECT_EQ(Renderer::Stats().contactShadows, 2);
    EXPECT_EQ(Renderer::Stats().drawCalls, 3);  // the wall and the ball, all the shadows

    std::vector<std::uint8_t> bare;
    for (ContactShadow* c : {&left, &right}) c->SetEnabled(false);
    ASSERT_TRUE(Renderer::Capture(bare, size));
    EXPECT_EQ(Renderer::Stats().contactShadows, 0);
    auto screen = [&](glm::vec3 w) {
        const glm::vec3 p = Camera::Main()->WorldToScreenPoint(w, glm::vec2(size));
        return glm::ivec2(static_cast<int>(p.x), size.y - 1 - static_cast<int>(p.y));
    };
    auto ratio = [&](glm::vec3 w) {
        const glm::ivec2 p = screen(w);
        return static_cast<float>(Brightness(Pixel(rgba, size, p.x, p.y))) / static_cast<float>(Brightness(Pixel(bare, size, p.x, p.y)));
    };
    EXPECT_NEAR(ratio({-0.6f, 0.6f, 0.0f}), 0.5f, 0.06f);   // full strength at the centre
    EXPECT_NEAR(ratio({-0.6f, 0.71f, 0.0f}), 0.5f, 0.06f);  // still inside the hard part
    EXPECT_GT(ratio({-0.6f, 0.84f, 0.0f}), 0.55f);          // fading out
    EXPECT_LT(ratio({-0.6f, 0.84f, 0.0f}), 0.98f);
    EXPECT_NEAR(ratio({-0.6f, 0.92f, 0.0f}), 1.0f, 0.01f);  // beyond the radius
    EXPECT_NEAR(ratio({-0.6f, -0.6f, 0.0f}), 1.0f, 0.01f);  // disabled
    EXPECT_NEAR(ratio({0.6f, -0.6f, 0.0f}), 1.0f, 0.01f);   // its object switched off
    EXPECT_NEAR(ratio({0.0f, 0.0f, 0.0f}), 1.0f, 0.01f);    // scaled to nothing
    EXPECT_NEAR(ratio({0.44f, 0.44f, -0.8f}), 1.0f, 0.01f);  // the ball in front
    EXPECT_NEAR(ratio({0.72f, 0.6f, 0.0f}), 0.5f, 0.06f);    // the right shadow beside it

    // Grown to half size at the wall: a shadow half as wide.
    grown.GetTransform().SetLocalScale(glm::vec3(0.5f));
    ASSERT_TRUE(Renderer::Capture(rgba, size));
    EXPECT_NEAR(ratio({0.0f, 0.0f, 0.0f}), 0.5f, 0.06f);
    EXPECT_NEAR(ratio({0.0f, 0.17f, 0.0f}), 1.0f, 0.01f);
}

TEST_F(RenderWindowTest, AScaledViewIsTheSamePictureDrawnAtFewerPixels) {
    CameraAndLamp();
    Mesh("Ball", "sphere", {0.0f, 0.0f, 0.0f}, {0.93f, 0.7f, 0.62f, 1.0f});
    Frames(1);
    std::vector<std::uint8_t> full, scaled;
    glm::ivec2 size{0};
    ASSERT_TRUE(Renderer::Capture(full, size));
    Camera::Main()->renderScale = 0.5f;
    ASSERT_TRUE(Renderer::Capture(scaled, size));
    EXPECT_EQ(size, glm::ivec2(270, 480));
    // Scaled up to the whole screen: the ball where it was, its edge a little soft.
    int differ = 0;
    for (int y = 0; y < size.y; y += 4)
        for (int x = 0; x < size.x; x += 4)
            if (std::abs(Brightness(Pixel(full, size, x, y)) - Brightness(Pixel(scaled, size, x, y))) > 60) ++differ;
    EXPECT_LT(differ, 40);
    EXPECT_GT(Brightness(Pixel(scaled, size, 135, 240)), 200);
    EXPECT_LT(Brightness(Pixel(scaled, size, 10, 10)), 5);
}

TEST_F(RenderWindowTest, DrawsTheCanvasOverTheViewWithFillsShapesAndText) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto place = [&](const char* name, glm::vec2 lo, glm::vec2 hi) -> GameObject& {
        GameObject& o = GameObject::Create(name, &canvas.GetTransform());
        auto& rt = RectTransform::Of(o);
        rt.SetAnchorMin(lo);
        rt.SetAnchorMax(hi);
        rt.SetSizeDelta({0.0f, 0.0f});
        return o;
    };
    // Bottom quarter: a bar filled halfway from the left.
    auto& bar = place("Bar", {0.0f, 0.0f}, {1.0f, 0.25f}).AddComponent<Image>();
    bar.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0.5f);
    // Middle: a green circle in a square.
    auto& dot = place("Dot", {0.3f, 0.4375f}, {0.7f, 0.5625f}).AddComponent<Image>();  // 108 x 60 px
    dot.SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    dot.SetSprite("circle");
    // Top quarter: white text.
    auto& label = place("Label", {0.0f, 0.75f}, {1.0f, 1.0f}).AddComponent<Text>();
    label.SetText("WWW");
    label.SetFontSize(60.0f);
    Frames(1);

    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    ASSERT_TRUE(Renderer::Capture(rgba, size));
    auto at = [&](int x, int yFromBottom) { return Pixel(rgba, size, x, size.y - 1 - yFromBottom); };
    EXPECT_EQ(at(60, 60), glm::u8vec3(255, 0, 0));
    EXPECT_EQ(at(210, 60), glm::u8vec3(0, 0, 0));
    EXPECT_EQ(at(135, 240), glm::u8vec3(0, 255, 0));
    EXPECT_EQ(at(83, 212), glm::u8vec3(0, 0, 0));  // the circle leaves its rect's corners clear
    int white = 0, dark = 0;
    for (int y = 365; y < 475; ++y)
        for (int x = 0; x < size.x; ++x) {
            const glm::u8vec3 p = at(x, y);
            if (p.r > 230 && p.g > 230 && p.b > 230) ++white;
            else if (p.r < 20) ++dark;
        }
    EXPECT_GT(white, 1500);
    EXPECT_GT(dark, white);
    EXPECT_EQ(Renderer::Stats().uiItems, 3);
    if (const char* keep = std::getenv("EC_KEEP_SCREENSHOT")) Renderer::Screenshot(std::string(keep) + ".ui.png");
}

// A picture drawn far smaller than it is painted samples the atlas's
// smaller levels: each quarter keeps its own colour there.
TEST_F(RenderWindowTest, ASpriteDrawnSmallKeepsItsColoursInTheAtlasSmallerLevels) {
    const glm::u8vec3 quarters[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    ASSERT_TRUE(Sprites::Register("Test/Quarters", 256, 256, [&](std::uint8_t* px, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const glm::u8vec3 c = quarters[(y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1)];
                std::uint8_t* p = px + (y * w + x) * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
            }
    }));
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    for (const float side : {256.0f, 32.0f}) {  // level 0, then about level 3
        GameObject& o = GameObject::Create("Picture", &canvas.GetTransform());
        auto& rt = RectTransform::Of(o);
        rt.SetAnchorMin({0.0f, 0.0f});
        rt.SetAnchorMax({0.0f, 0.0f});
        rt.SetPivot({0.0f, 0.0f});
        rt.SetAnchoredPosition({0.0f, 0.0f});
        rt.SetSizeDelta({side, side});
        o.AddComponent<Image>().SetSprite("Test/Quarters");
        Frames(1);
        std::vector<std::uint8_t> rgba;
        glm::ivec2 size{0};
        ASSERT_TRUE(Renderer::Capture(rgba, size));
        const float scale = static_cast<float>(size.x) / 270.0f;
        const int q = static_cast<int>(side * scale / 4.0f);  // the middle of a quarter, in pixels
        // Row 0 of the picture is its top: from the bottom, the lower quarters come first.
        auto at = [&](int x, int yFromBottom) { return Pixel(rgba, size, x, size.y - 1 - yFromBottom); };
        EXPECT_EQ(at(q, 3 * q), quarters[0]) << side;
        EXPECT_EQ(at(3 * q, 3 * q), quarters[1]) << side;
        EXPECT_EQ(at(q, q), quarters[2]) << side;
        EXPECT_EQ(at(3 * q, q), quarters[3]) << side;
        GameObject::Destroy(o);
        Frames(1);
    }
}

// Behind the loader, warm-up passes build what the first frame draws: with
// no budget, one program every other pass (so a launch's long first frame is
// spread over several short ones), and the frame drawn after them builds
// nothing.
TEST_F(RenderWindowTest, WarmUpPassesBuildAProgramAtATimeUntilTheFirstFrameNeedsNone) {
    GameObject& camObj = GameObject::Create("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<Camera>();
    camObj.GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
    GameObject::Create("Lamp").AddComponent<Light>().lightType = LightType::Directional;
    auto ball = [](const char* name, float x) -> Material& {
        auto& mr = GameObject::Create(name).AddComponent<MeshRenderer>();
        MeshParams sphere;
        sphere.shape = "sphere";
        sphere.radius = 0.4f;
        mr.SetMesh(sphere);
        mr.GetTransform().SetPosition({x, 0.0f, 0.0f});
        return mr.material;
    };
    ball("Plain", -1.0f);
    ball("Glass", 0.0f).color.a = 0.5f;  // the same program, blended
    ball("Unlit", 1.0f).unlit = true;    // a program of its own
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& label = GameObject::Create("Label", &canvas.GetTransform());
    label.AddComponent<Text>().SetText("Hi");

    int passes = 1;
    while (!Renderer::WarmUp(0.0)) ++passes;
    // The lit and unlit programs (the lit one blended too) and the UI's
    // classes, one every other pass, then one pass that meets nothing new.
    EXPECT_GE(passes, 12);
    EXPECT_LE(passes, 24);
    Frames(1);
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    ASSERT_TRUE(Renderer::Capture(rgba, size));
    EXPECT_EQ(Renderer::Stats().coldPrograms, 0);
    EXPECT_TRUE(Renderer::WarmUp(0.0));  // nothing left once warm
    // A program first met outside the warm-up is counted where it is built.
    ball("Skin", 0.0f).translucency = 0.5f;
    ASSERT_TRUE(Renderer::Capture(rgba, size));
    EXPECT_EQ(Renderer::Stats().coldPrograms, 1);
}

TEST_F(RenderWindowTest, CanvasGraphicsShareDrawsOfTheirClassWhereTheyDoNotOverlap) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto image = [&](const char* name, glm::vec2 lo, glm::vec2 hi, const char* sprite, glm::vec4 color) -> Image& {
        GameObject& o = GameObject::Create(name, &canvas.GetTransform());
        auto& rt = RectTransform::Of(o);
        rt.SetAnchorMin(lo);
        rt.SetAnchorMax(hi);
        rt.SetSizeDelta({0.0f, 0.0f});
        auto& img = o.AddComponent<Image>();
        img.SetSprite(sprite);
        img.SetColor(color);
        return img;
    };
    // Three buttons side by side, each a plain shape under a label: one draw
    // of shapes, one of texts.
    for (int i = 0; i < 3; ++i) {
        const float x = 0.05f + 0.32f * static_cast<float>(i);
        image("Button", {x, 0.05f}, {x + 0.26f, 0.2f}, "rounded:8", {0.0f, 0.0f, 1.0f, 1.0f});
        GameObject& label = GameObject::Create("Label", &canvas.GetTransform());
        auto& rt = RectTransform::Of(label);
        rt.SetAnchorMin({x, 0.05f});
        rt.SetAnchorMax({x + 0.26f, 0.2f});
        rt.SetSizeDelta({0.0f, 0.0f});
        label.AddComponent<Text>().SetText("Go");
    }
    // Stacked: a red square, a star over it (another class), a green square
    // over both. The green one must not join the red one's draw.
    image("Under", {0.3f, 0.5f}, {0.7f, 0.7f}, "", {1.0f, 0.0f, 0.0f, 1.0f});
    image("Middle", {0.3f, 0.5f}, {0.7f, 0.7f}, "star", {1.0f, 1.0f, 0.0f, 1.0f});
    image("Over", {0.45f, 0.55f}, {0.55f, 0.65f}, "", {0.0f, 1.0f, 0.0f, 1.0f});
    Frames(1);

    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    ASSERT_TRUE(Renderer::Capture(rgba, size));
    auto at = [&](int x, int yFromBottom) { return Pixel(rgba, size, x, size.y - 1 - yFromBottom); };
    EXPECT_EQ(at(135, 288), glm::u8vec3(0, 255, 0));  // the last one drawn is on top
    EXPECT_EQ(at(85, 250), glm::u8vec3(255, 0, 0));
    // The shapes of the buttons and the red square; the texts; the star; the green square.
    EXPECT_EQ(Renderer::Stats().drawCalls, 4);
    EXPECT_EQ(Renderer::Stats().uiItems, 9);
}

TEST_F(RenderWindowTest, TheDebugConsoleDrawsOnlyWhileShown) {
    int drawn = 0;
    Window::SetDebugUi([&] {
        ImGui::Begin("Options");
        ImGui::TextUnformatted("Level");
        ImGui::End();
        ++drawn;
    });
    Window::Present();
    EXPECT_EQ(drawn, 0);
    Window::ToggleDebugUi();
    EXPECT_TRUE(Window::DebugUiVisible());
    Frames(1);
    Window::Present();
    Window::Present();
    EXPECT_EQ(drawn, 2);
    Window::ToggleDebugUi();
    Window::Present();
    EXPECT_EQ(drawn, 2);
    Window::SetDebugUi(nullptr);
}

void Push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
    }
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
    return e;
}
SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST_F(RenderWindowTest, WindowEventsBecomeFingersPauseFocusAndQuit) {
    engine->SetInputSource([] { Window::PollEvents(); });
    // The mouse is finger 0, in pixels from the bottom-left corner.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 30));
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10.0f, 450.0f));
    Push(Mouse(SDL_MOUSEMOTION, 20, 40));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20.0f, 440.0f));
    Push(Mouse(SDL_MOUSEBUTTONUP, 20, 40));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);

    // A touch-screen finger gets a small id; its position is a fraction of the window.
    Push(Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f));
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(135.0f, 360.0f));
    // Losing focus cancels it.
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Frames(1);
    EXPECT_FALSE(Application::IsFocused());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Frames(1);
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_TRUE(Application::IsPaused());
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    Frames(1);
    EXPECT_FALSE(Application::IsPaused());

    // A quick three-finger tap toggles the debug console.
    for (SDL_FingerID id : {11, 12, 13}) Push(Finger(SDL_FINGERDOWN, id, 0.2f, 0.2f));
    for (SDL_FingerID id : {11, 12, 13}) Push(Finger(SDL_FINGERUP, id, 0.2f, 0.2f));
    Frames(1);
    EXPECT_TRUE(Window::DebugUiVisible());
    // Escape closes it as F1 does; the game sees only an Escape of its own.
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Push(Key(SDL_KEYUP, SDLK_ESCAPE));
    Frames(1);
    EXPECT_FALSE(Window::DebugUiVisible());
    EXPECT_FALSE(Input::GetKeyDown(SDLK_ESCAPE));
    EXPECT_FALSE(Input::GetKeyUp(SDLK_ESCAPE));
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Frames(1);
    EXPECT_FALSE(Window::DebugUiVisible());
    EXPECT_TRUE(Input::GetKeyDown(SDLK_ESCAPE));
    Push(Key(SDL_KEYUP, SDLK_ESCAPE));
    Frames(1);

    Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    Frames(1);
    EXPECT_TRUE(Window::CloseRequested());
    EXPECT_TRUE(Application::IsQuitRequested());
}

}  // namespace
}  // namespace ec::test
