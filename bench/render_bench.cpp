// Draw submission of a busy Ear-like scene at 1080x1920: the canal, forty
// elements (wax and hair re-blended every frame), four instruments, the
// laser's line, three particle bursts and a full screen of UI. Measures the
// CPU time of Renderer::DrawFrame (what the render phase costs the frame);
// presenting and waiting for the GPU are outside the timing. Needs GL: uses
// SDL's offscreen driver when there is no display, and skips without GL.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <epoxy/gl.h>
#include "app/LaunchRegistry.h"
#include "engine/main/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/BlendShapes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/gl/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/FenworkCore.h"
#include "framework/flow/GameStateManager.h"
#include "game/progression/EarLevelManager.h"

namespace {

using namespace ec;

// One size drives every shape: the default 0.05 gives a radius of 0.05, a height of 0.2 and box
// edges of 0.1. The position is local, so with a parent it is an offset from that parent. The
// returned renderer lets a caller adjust the material further.
MeshRenderer& Mesh(const std::string& name, const char* shape, glm::vec3 pos, glm::vec4 color, float size = 0.05f,
                   Transform* parent = nullptr) {
    GameObject& o = GameObject::Create(name, parent);
    o.GetTransform().SetLocalPosition(pos);
    auto& mr = o.AddComponent<MeshRenderer>();
    MeshParams p;
    p.shape = shape;
    p.radius = size;
    p.height = size * 4.0f;
    p.size = glm::vec3(size * 2.0f);
    p.segments = 12;
    p.rings = 6;
    mr.SetMesh(p);
    mr.material.color = color;
    return mr;
}

// Builds an element whose mesh has a single blend shape, "pull". The caller keeps the returned
// component to change the weight at index 0 between frames.
BlendShapes& Pulled(const std::string& name, const char* shape, glm::vec3 pos, glm::vec4 color) {
    GameObject& o = GameObject::Create(name);
    o.GetTransform().SetPosition(pos);
    auto& mr = o.AddComponent<MeshRenderer>();
    MeshParams p;
    p.shape = shape;
    p.radius = 0.03f;
    p.height = 0.2f;
    p.segments = 14;
    p.rings = 8;
    p.blendShapes = {{"pull", "stretch", {0, 0, -1}, {0, 1, 0}, 0.15f}};
    mr.SetMesh(p);
    mr.material.color = color;
    return o.AddComponent<BlendShapes>();
}

// Fills the scene and appends the twenty deformable elements (ten wax, ten hair) to the list, as
// plain pointers that the render loop uses to change their weights. Together with the canal, the
// outer ear, the instruments and the emoji it creates 73 mesh objects.
void BuildBusyEar(std::vector<BlendShapes*>& pulled) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().fieldOfView = 50.0f;
    cam.GetTransform().SetPosition({0.0f, 0.0f, -0.6f});

    GameObject& spot = GameObject::Create("Spot");
    auto& l = spot.AddComponent<Light>();
    l.lightType = LightType::Spot;
    l.range = 3.0f;
    l.spotAngle = 60.0f;
    spot.GetTransform().SetPosition({0.1f, 0.2f, -0.8f});
    GameObject& sun = GameObject::Create("Sun");
    sun.AddComponent<Light>().lightType = LightType::Directional;
    // Two fill lights, at x = 0.3 and x = -0.3, bring the scene to four lights with the spot and
    // the sun.
    for (int i = 0; i < 2; ++i) {
        GameObject& p = GameObject::Create("Fill");
        p.AddComponent<Light>().range = 2.0f;
        p.GetTransform().SetPosition({i ? -0.3f : 0.3f, 0.1f, 0.2f});
    }

    GameObject& canal = GameObject::Create("Canal");
    auto& tube = canal.AddComponent<MeshRenderer>();
    MeshParams t;
    t.shape = "tube";
    t.length = 1.5f;
    t.profile = {0.35f, 0.28f, 0.22f, 0.18f};
    t.segments = 48;
    t.rings = 24;
    t.noise = 0.08f;
    t.bend = 25.0f;
    tube.SetMesh(t);
    tube.material = {{0.93f, 0.66f, 0.58f, 1.0f}, {0, 0, 0}, 0.35f, 0.4f, 0.3f, 6.0f};
    Mesh("Outer Ear", "torus", {0, 0, 0}, {0.9f, 0.65f, 0.55f, 1.0f}, 0.45f);

    for (int i = 0; i < 10; ++i) {
        // Steps of 0.63 radians are about a tenth of a circle, so ten steps go once round the
        // canal while z runs from 0.2 to 1.1. For i = 5 the angle is 3.15 and the point is about
        // (-0.2, 0, 0.7).
        const float a = static_cast<float>(i) * 0.63f, z = 0.2f + 0.1f * static_cast<float>(i);
        const glm::vec3 wall{std::cos(a) * 0.2f, std::sin(a) * 0.2f, z};
        Mesh("Debris", "box", wall, {0.55f, 0.5f, 0.35f, 1.0f}, 0.015f);
        Mesh("Pimple", "sphere", wall * 0.9f + glm::vec3(0.02f), {0.95f, 0.35f, 0.35f, 1.0f}, 0.03f);
        // Scaling the wall point moves the element towards the axis and also shortens its z, so
        // the four elements of one step do not share a position: at i = 9 the debris is at z = 1.1
        // and the wax at 0.935.
        pulled.push_back(&Pulled("Wax", "capsule", wall * 0.85f, {0.85f, 0.65f, 0.2f, 1.0f}));
        pulled.push_back(&Pulled("Hair", "cylinder", wall * 0.95f, {0.2f, 0.15f, 0.1f, 1.0f}));
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& inst = GameObject::Create("Instrument");
        // The parts below are children of this object, so their positions are offsets from it; the
        // four instruments stand at x from -0.2 to 0.25.
        inst.GetTransform().SetPosition({0.15f * static_cast<float>(i) - 0.2f, -0.25f, 0.1f});
        Mesh("Handle", "cylinder", {0, 0, 0}, {0.8f, 0.8f, 0.85f, 1.0f}, 0.02f, &inst.GetTransform()).material.smoothness = 0.9f;
        Mesh("Tip", "cone", {0, 0.1f, 0}, {0.7f, 0.7f, 0.75f, 1.0f}, 0.015f, &inst.GetTransform());
        Mesh("Grip", "capsule", {0, -0.1f, 0}, {0.2f, 0.5f, 0.9f, 1.0f}, 0.025f, &inst.GetTransform());
    }
    // Seven tori (i divisible by 3) and twelve spheres, each 0.001 further along z so that no two
    // have the same centre.
    for (int i = 0; i < 19; ++i)  // the emoji bubble's parts
        Mesh("Emoji", i % 3 ? "sphere" : "torus", {0.2f, 0.3f, 0.1f + 0.001f * static_cast<float>(i)}, {1.0f, 0.85f, 0.2f, 1.0f}, 0.02f);

    GameObject& beam = GameObject::Create("Laser Beam");
    auto& line = beam.AddComponent<LineRenderer>();
    line.positions = {{0.0f, -0.2f, 0.0f}, {0.0f, 0.0f, 0.6f}};
    line.width = 0.01f;
    line.additive = true;
    line.color = {1.0f, 0.2f, 0.2f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        GameObject& fx = GameObject::Create("Burst");
        // Inactive while it is being configured, so that the particle system becomes active with
        // its burst and lifetimes already set.
        fx.SetActive(false);
        fx.GetTransform().SetPosition({0.05f * static_cast<float>(i), 0.0f, 0.5f});
        auto& ps = fx.AddComponent<ParticleSystem>();
        ps.duration = 5.0f;
        ps.startLifetime = {4.0f, 5.0f};
        ps.startSpeed = {0.05f, 0.2f};
        ps.startSize = {0.01f, 0.03f};
        // 150 particles at time zero, 450 over the three bursts. Their lifetimes of 4 to 5 seconds
        // far exceed the single frame that is stepped before the timing. Only the first burst is
        // additive, so both kinds of blending are drawn.
        ps.bursts = {{0.0f, 150}};
        ps.additive = i == 0;
        fx.SetActive(true);
    }

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>().SetReferenceResolution({1080.0f, 1920.0f});
    for (int i = 0; i < 40; ++i) {
        GameObject& o = GameObject::Create("Image", &canvas.GetTransform());
        auto& rt = RectTransform::Of(o);
        // Eight columns and five rows: x runs from -420 to 420 and y from -700 to -100, below the
        // text lines, which start at 300.
        rt.SetAnchoredPosition({static_cast<float>(i % 8) * 120.0f - 420.0f, static_cast<float>(i / 8) * 150.0f - 700.0f});
        rt.SetSizeDelta({100.0f, 100.0f});
        auto& img = o.AddComponent<Image>();
        // The sprite repeats every four images and the filled type every five, so the combinations
        // repeat only after twenty.
        img.SetSprite(i % 4 == 0 ? "rounded:20" : i % 4 == 1 ? "circle" : i % 4 == 2 ? "star" : "");
        img.SetType(i % 5 == 0 ? ImageType::Filled : ImageType::Simple);
        img.SetFillAmount(0.6f);
    }
    for (int i = 0; i < 6; ++i) {
        GameObject& o = GameObject::Create("Text", &canvas.GetTransform());
        auto& rt = RectTransform::Of(o);
        rt.SetAnchoredPosition({0.0f, 300.0f + 120.0f * static_cast<float>(i)});
        rt.SetSizeDelta({900.0f, 100.0f});
        o.AddComponent<Text>().SetText("LEVEL 25 - 100%");
    }
}

// A hidden window (1080x1920 unless said), offscreen when there is no display, unpaced.
bool OpenBenchWindow(benchmark::State& state, int width = 1080, int height = 1920) {
    // Must come before the window is opened, as SDL picks its video driver when video starts. The
    // last argument, 0, keeps a driver already set in the environment.
    if (!Window::HasDisplay()) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowConfig config;
    config.width = width;
    config.height = height;
    config.hidden = true;
    config.targetFrameRate = 0;
    if (Window::Open(config)) return true;
    // Marks the benchmark as skipped; the caller must still return on false, before it touches the
    // renderer.
    state.SkipWithError("no OpenGL 3.3 here");
    return false;
}

void BM_RenderBusyEarScene(benchmark::State& state) {
    Engine engine(EngineConfig{{"Bench"}});
    if (!OpenBenchWindow(state)) return;
    std::vector<BlendShapes*> pulled;
    BuildBusyEar(pulled);
    Window::PollEvents();
    // One full engine frame before the timing, so that the work of the scene's first frame is not
    // charged to the measured draws. The loop itself only draws and does not step the engine.
    engine.Frame(static_cast<float>(Time::kFrameSeconds));
    float weight = 0.0f;
    double submit = 0.0, scene = 0.0, ui = 0.0;
    for (auto _ : state) {
        // Climbs by 1 to 100 and then drops to 0, so the weight differs from the last one in every
        // iteration and the deformed meshes cannot be reused from the frame before.
        weight = weight >= 100.0f ? 0.0f : weight + 1.0f;
        for (BlendShapes* b : pulled) b->SetBlendShapeWeight(0, weight);
        Renderer::DrawFrame();
        // The statistics are read after each draw and summed here; the sums are divided by the
        // iterations at the end.
        submit += Renderer::Stats().submitMilliseconds;
        scene += Renderer::Stats().sceneMilliseconds;
        ui += Renderer::Stats().uiMilliseconds;
        // Presenting and glFinish run with the timer paused. glFinish returns only when the GPU
        // has completed the issued commands, so one frame's backlog does not slow the next timed
        // submission.
        state.PauseTiming();
        Window::Present();
        glFinish();
        state.ResumeTiming();
    }
    // The counts below describe the last frame drawn, while the millisecond counters are averages
    // over all iterations.
    const RenderStats& s = Renderer::Stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["meshes"] = s.meshes;
    state.counters["triangles"] = s.triangles;
    state.counters["particles"] = s.particles;
    state.counters["ui"] = s.uiItems;
    // At least 1, so the divisions below stay defined.
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["submit_ms"] = submit / n;
    state.counters["scene_ms"] = scene / n;
    state.counters["ui_ms"] = ui / n;
    Window::Close();
}
BENCHMARK(BM_RenderBusyEarScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The cost of one more drawn object: N small boxes (12 triangles each) in view.
void BM_RenderSmallMeshes(benchmark::State& state) {
    Engine engine(EngineConfig{{"Bench"}});
    if (!OpenBenchWindow(state)) return;
    GameObject& cam = GameObject::Create("Main Camera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
    GameObject::Create("Lamp").AddComponent<Light>();
    const auto n = static_cast<int>(state.range(0));
    // Rows of twenty boxes, 0.1 apart with edges of 0.04, so they do not overlap; 300 boxes fill
    // 15 rows, up to y = 0.4. The red channel grows with i, giving each box its own colour. The
    // cost per box is the difference between two sizes, such as the times for 300 and 100 divided
    // by 200.
    for (int i = 0; i < n; ++i)
        Mesh("Box", "box", {static_cast<float>(i % 20) * 0.1f - 1.0f, static_cast<float>(i / 20) * 0.1f - 1.0f, 0.0f},
             {0.5f + 0.001f * static_cast<float>(i), 0.5f, 0.5f, 1.0f}, 0.02f);
    Window::PollEvents();
    engine.Frame(static_cast<float>(Time::kFrameSeconds));
    for (auto _ : state) {
        Renderer::DrawFrame();
        state.PauseTiming();
        Window::Present();
        // Drains the GPU outside the timing, so only the submission is compared between the sizes.
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draws"] = Renderer::Stats().drawCalls;
    Window::Close();
}
BENCHMARK(BM_RenderSmallMeshes)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The authored Room at 540x960 as a player waits in it after a failed level:
// the whole room, the seated patient, the Room screen with its panel and Play.
// Times the whole render of a frame: submission, presenting and the GPU's
// (llvmpipe's) drawing, which is what the frame waits for.
void BM_RenderRoomScene(benchmark::State& state) {
    Engine engine(EngineConfig{{"Room Scene", "Ear Scene"}});
    // A quarter of the pixels of the default window, which matters here because the drawing itself
    // is timed.
    if (!OpenBenchWindow(state, 540, 960)) return;
    fw::FenworkCore::Initialize(app::LaunchRegistry());
    fw::GameStateManager::SetCurrentState(fw::GameState::Game);
    // Called before the Room is loaded, so the failed level is already recorded when the scene is
    // built.
    game::EarLevelManager::LevelFailed();
    // Index 0 is the first name given to the engine above, the Room.
    if (!SceneManager::LoadNow(0)) {
        state.SkipWithError("the Room did not load");
        return;
    }
    // 240 steps of 1/60 second let four seconds of game time pass, so the opening of the Room is
    // not what gets measured.
    for (int i = 0; i < 240; ++i) {
        Window::PollEvents();
        engine.Frame(1.0f / 60.0f);
    }
    double submit = 0.0;
    for (auto _ : state) {
        Renderer::DrawFrame();
        submit += Renderer::Stats().submitMilliseconds;
        // Unlike the other two benchmarks, the timer keeps running here, so the iteration time
        // includes presenting and the wait for the drawing to finish. The submission share is
        // reported separately as submit_ms.
        Window::Present();
        glFinish();
    }
    const RenderStats& s = Renderer::Stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["meshes"] = s.meshes;
    state.counters["triangles"] = s.triangles;
    state.counters["submit_ms"] = submit / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    Window::Close();
}
BENCHMARK(BM_RenderRoomScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
