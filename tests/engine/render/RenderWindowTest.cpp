// Draws a small scene in a real GL context (SDL's offscreen driver, no
// display needed) and checks the picture: the lit sphere is there, shaded,
// in front of the clear colour, and the PNG file is written. Skipped where
// the machine has no working GL.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <SDL.h>
#include <imgui.h>
#include <stb_image.h>
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "tests/support/EngineFixture.h"

namespace ec::test {
namespace {

// Opens a hidden 270 x 480 window around each test, on top of what the base fixture sets up. The
// pixel positions and expected touch positions below are worked out from that size, so changing it
// means working them out again.
class RenderWindowTest : public EngineFixture {
protected:
    // The video driver is set with overwrite 0, so one already chosen in the environment is kept.
    // It has to be set before Window::Open, since SDL reads it when its video part starts.
    void SetUp() override {
        EngineFixture::SetUp();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig config;
        config.width = 270;
        config.height = 480;
        config.hidden = true;
        config.targetFrameRate = 0;
        // Counted before the window opens, so that a failed open becomes a test failure only when
        // an error was logged during the open itself. With the count unchanged the test is
        // skipped.
        const int errors = log::Count(log::Level::Error);
        if (!Window::Open(config)) {
            // No display or no GL 3.3 is the machine's; a renderer that does
            // not start is ours.
            ASSERT_EQ(log::Count(log::Level::Error), errors) << "the window opened but the renderer did not start";
            GTEST_SKIP() << "no OpenGL 3.3 here";
        }
    }
    // googletest runs this after a skip in SetUp as well, so Close is also called when no window
    // opened. The order is the reverse of SetUp: the window goes before the rest of the fixture.
    void TearDown() override {
        Window::Close();
        EngineFixture::TearDown();
    }
};

// Four bytes a pixel, rows from the top down, alpha left out. With a width of 270, pixel (135,
// 240) starts at byte (240 * 270 + 135) * 4 = 259740. The caller must pass a position inside the
// picture.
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

    // The lamp stands up and to the left at the camera's own depth, so it lights the side of the
    // ball that the camera sees.
    GameObject& lamp = GameObject::Create("Lamp");
    auto& light = lamp.AddComponent<Light>();
    light.lightType = LightType::Point;
    light.range = 10.0f;
    light.intensity = 1.5f;
    lamp.transform().SetPosition({-2.0f, 2.0f, -3.0f});
    Frames(1);

    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    // An assertion that ends the test, because the pixel reads below index straight into the
    // captured bytes.
    ASSERT_TRUE(Renderer::Capture(rgba, size));
    ASSERT_EQ(size, glm::ivec2(270, 480));
    EXPECT_EQ(Input::ScreenSize(), size);
    // Corner: the clear colour. Centre: the ball, lit more on the lamp's side
    // (upper left) than on the far side.
    const glm::u8vec3 corner = Pixel(rgba, size, 2, 2);
    // The background colour times 255: 0.1 gives 25.5, 0.2 gives 51 and 0.3 gives 76.5. The
    // tolerance of 2 takes up rounding.
    EXPECT_NEAR(corner.r, 26, 2);
    EXPECT_NEAR(corner.g, 51, 2);
    EXPECT_NEAR(corner.b, 77, 2);
    const glm::u8vec3 centre = Pixel(rgba, size, 135, 240);
    EXPECT_GT(centre.r, 100);
    EXPECT_GT(centre.r, centre.b);
    // The two points mirror each other about the centre (135, 240): 35 pixels left and 40 up, 35
    // right and 40 down. On an evenly lit ball they would match, so the margin of 20 shows the
    // shading.
    const glm::u8vec3 litSide = Pixel(rgba, size, 100, 200), farSide = Pixel(rgba, size, 170, 280);
    EXPECT_GT(litSide.r, farSide.r + 20);
    EXPECT_GT(Renderer::Stats().meshes, 0);

    // The process id keeps test processes running side by side from writing the same file.
    const auto file = std::filesystem::temp_directory_path() / ("ec-render-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(Renderer::Screenshot(file));
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds; n receives the file's own
    // channel count.
    unsigned char* png = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    stbi_image_free(png);
    // Setting EC_KEEP_SCREENSHOT to a path keeps a copy to look at. It is copied before the
    // temporary file goes, and replaces the copy of an earlier run.
    if (const char* keep = std::getenv("EC_KEEP_SCREENSHOT")) std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(file);
}

TEST_F(RenderWindowTest, DrawsTheCanvasOverTheViewWithFillsShapesAndText) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    // Anchors are fractions of the parent with y going up, and a zero size delta makes the
    // rectangle exactly the span between them. From (0, 0) to (1, 0.25) is the bottom 120 of 480
    // pixels.
    auto place = [&](const char* name, glm::vec2 lo, glm::vec2 hi) -> GameObject& {
        GameObject& o = GameObject::Create(name, &canvas.transform());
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
    // Counts y from the bottom as the anchors do, while the captured rows start at the top: 60
    // from the bottom is row 480 - 1 - 60 = 419.
    auto at = [&](int x, int yFromBottom) { return Pixel(rgba, size, x, size.y - 1 - yFromBottom); };
    EXPECT_EQ(at(60, 60), glm::u8vec3(255, 0, 0));
    // Half of 270 is 135, so the fill covers x = 60 above and leaves x = 210 black.
    EXPECT_EQ(at(210, 60), glm::u8vec3(0, 0, 0));
    EXPECT_EQ(at(135, 240), glm::u8vec3(0, 255, 0));
    // The dot spans x 81 to 189 and y 210 to 270 from the bottom, so this point is two pixels in
    // from its lower left corner.
    EXPECT_EQ(at(83, 212), glm::u8vec3(0, 0, 0));  // the circle leaves its rect's corners clear
    // The label covers y 360 to 480, and the scan stays five pixels inside it. Smoothed letter
    // edges fall between the two thresholds and count as neither. More dark than white tells
    // letters from a filled block.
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
    // The added ending keeps this picture from replacing the one kept by the test above.
    if (const char* keep = std::getenv("EC_KEEP_SCREENSHOT")) Renderer::Screenshot(std::string(keep) + ".ui.png");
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
    // One call for each of the two presents; the Frames(1) before them adds none.
    EXPECT_EQ(drawn, 2);
    Window::ToggleDebugUi();
    Window::Present();
    EXPECT_EQ(drawn, 2);
    // The callback holds a reference to the local counter and the window outlives this function,
    // so it is taken off here.
    Window::SetDebugUi(nullptr);
}

// SDL copies the event into its queue, so the address of a parameter is enough.
void Push(SDL_Event e) { SDL_PushEvent(&e); }

// Motion and button data are different members of SDL's event union, so each type fills its own.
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
    // Each frame now empties SDL's queue through the window, so a pushed event shows in Input
    // after the next Frames(1).
    engine->SetInputSource([] { Window::PollEvents(); });
    // The mouse is finger 0, in pixels from the bottom-left corner.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 30));
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The y axis turns over: 480 - 30 = 450.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10.0f, 450.0f));
    Push(Mouse(SDL_MOUSEMOTION, 20, 40));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20.0f, 440.0f));
    Push(Mouse(SDL_MOUSEBUTTONUP, 20, 40));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is listed for one frame and is gone in the next.
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);

    // A touch-screen finger gets a small id; its position is a fraction of the window.
    Push(Finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f));
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // 0.5 * 270 = 135 across, and 0.25 down from the top is 0.75 * 480 = 360 up from the bottom.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(135.0f, 360.0f));
    // Losing focus cancels it.
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Frames(1);
    EXPECT_FALSE(Application::IsFocused());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Both events are handled in one frame, and focus and pause are kept apart: the window can be
    // focused and paused at once.
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Frames(1);
    EXPECT_TRUE(Application::IsFocused());
    EXPECT_TRUE(Application::IsPaused());
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    Frames(1);
    EXPECT_FALSE(Application::IsPaused());

    // A quick three-finger tap toggles the debug console.
    for (SDL_FingerID id : {11, 12, 13}) Push(Finger(SDL_FINGERDOWN, id, 0.2f, 0.2f));
    // All three fingers go down before the first lifts, and the whole tap is handled within one
    // frame.
    for (SDL_FingerID id : {11, 12, 13}) Push(Finger(SDL_FINGERUP, id, 0.2f, 0.2f));
    Frames(1);
    EXPECT_TRUE(Window::DebugUiVisible());
    // Escape closes it as F1 does; the game sees only an Escape of its own.
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Push(Key(SDL_KEYUP, SDLK_ESCAPE));
    Frames(1);
    EXPECT_FALSE(Window::DebugUiVisible());
    EXPECT_FALSE(Input::GetKeyDown(SDLK_ESCAPE));
    // The release is kept from the game as well as the press; otherwise it would see a key go up
    // that never went down.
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
