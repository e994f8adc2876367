// Draws a small scene in a real GL context (SDL's offscreen driver, no
// display needed) and checks the picture: the lit sphere is there, shaded,
// in front of the clear colour, and the PNG file is written. Skipped where
// the machine has no working GL.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <stb_image.h>
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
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
    camObj.transform().SetPosition({0.0f, 0.0f, -3.0f});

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
    lamp.transform().SetPosition({-2.0f, 2.0f, -3.0f});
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

}  // namespace
}  // namespace ec::test
