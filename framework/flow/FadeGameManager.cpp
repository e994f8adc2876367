/*
 * Fades the screen by tweening the alpha of one black Image, whose reference sits in the per-run
 * state and is checked for null at each use. InitData copies the settings and subscribes to scene
 * loads; each load on a scene with a canvas then makes a new image and may start a fade out. Both
 * directions set their starting alpha, run the tween and end in their own done method, which
 * traces and then raises the delegate. With no image, a delayed call of the same length leads to
 * the same done method.
 */
#include "framework/flow/FadeGameManager.h"

#include <memory>
#include <nlohmann/json.hpp>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/UITweens.h"
#include "framework/core/FenworkResourcesPaths.h"
#include "framework/utilities/CustomExtensions.h"

namespace ec::fw {
namespace {
void Nothing(FadeType) {}

struct FadeState {
    Ref<Image> fadeImage;
    Ease fadeEase = Ease::Linear;
    float fadeDurationAnim = 1.0f;
    bool fadeOutSceneOpen = true;
    std::shared_ptr<GameFadeSettings> settings;
    FadeGameManager::FadeCompleteDelegate onFadeComplete;
    FadeState() { onFadeComplete.Add(Callable<void(FadeType)>::From<&Nothing>()); }
};
FadeState& S() { return RunState::Get<FadeState>(); }

void TraceFade(const char* op, FadeType type) {
    if (!trace::Enabled()) return;
    nlohmann::json j{{"op", op}, {"type", NameOf(type)}};
    // Tells "start" from "complete" by the first letter, so only start lines carry the duration.
    if (op[0] == 's') j["duration"] = S().fadeDurationAnim;
    trace::Write("fade", std::move(j));
}

// The topmost active root canvas of the scene, or null.
Canvas* SceneCanvas(const SceneInfo& scene) {
    Canvas* found = nullptr;
    // There is no early exit: the last match wins, so the result is the topmost canvas only while
    // the list runs from bottom to top.
    for (const Canvas* c : UI::Canvases())
        if (c->GetGameObject().SceneHandle() == scene.buildIndex) found = const_cast<Canvas*>(c);
    return found;
}

// A fade in a scene without an image: the same time passes, then it completes.
void RunWithoutImage(void (*done)()) {
    log::Warn("FadeGameManager: this scene has no fade image; the fade runs without one");
    Tweens::DelayedCall(S().fadeDurationAnim, [done] { done(); }, false);
}
}  // namespace

void FadeGameManager::Initialize() { InitData(); }

void FadeGameManager::InitData() {
    auto& s = S();
    SceneManager::SceneLoaded().Add(Callable<void(const SceneInfo&)>::From<&FadeGameManager::SceneLoaded>());
    s.settings = Resources::Load<GameFadeSettings>(FenworkResourcesPaths::GameFadeSettings);
    if (!s.settings) s.settings = std::make_shared<GameFadeSettings>();  // missing or bad: the defaults
    s.fadeOutSceneOpen = s.settings->AutoFadeOut();
    s.fadeDurationAnim = s.settings->FadeDuration();
    s.fadeEase = s.settings->FadeEase();
}

void FadeGameManager::SceneLoaded(const SceneInfo& scene) { InstantiateFadeImage(scene); }

void FadeGameManager::InstantiateFadeImage(const SceneInfo& scene) {
    auto& s = S();
    Canvas* canvas = SceneCanvas(scene);
    if (!canvas) return;
    if (Image* old = s.fadeImage.Get()) GameObject::Destroy(old->GetGameObject());

    GameObject& obj = GameObject::Create("FadeImage", &canvas->GetTransform());  // last child: drawn over the rest
    Image& image = obj.AddComponent<Image>();
    image.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    RectTransform& rect = RectTransform::Of(obj);
    rect.Stretch();
    obj.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Stored before the calls below, because they find the image through the state and would
    // otherwise miss the new one.
    s.fadeImage = RefTo(&image);

    // The image was created opaque, so it is hidden first; without an automatic fade out the scene
    // would otherwise stay black. With one, StartGameFade activates it again and restores alpha 1
    // in this same call.
    DisableFadeImage();
    if (s.fadeOutSceneOpen) StartGameFade(FadeType::FadeOut);
}

void FadeGameManager::DisableFadeImage() {
    Image* image = S().fadeImage.Get();
    if (!image) return;
    CustomExtensions::SetTransparency(*image, 0.0f);
    image->GetGameObject().SetActive(false);
}

void FadeGameManager::StartGameFade(FadeType fadeType) {
    // A completed fade out leaves the image inactive, so it is switched on before either direction
    // starts.
    if (Image* image = S().fadeImage.Get()) image->GetGameObject().SetActive(true);
    if (fadeType == FadeType::FadeOut) StartFadeOut();
    else StartFadeIn();
}

void FadeGameManager::StartFadeIn() {
    auto& s = S();
    TraceFade("start", FadeType::FadeIn);
    Image* image = s.fadeImage.Get();
    if (!image) return RunWithoutImage(&FadeInDone);
    CustomExtensions::SetTransparency(*image, 0.0f);
    // With the default settings (Linear, 1 second) the alpha is 0.25 after a quarter of a second;
    // a fade out would then be at 0.75.
    UITweens::Fade(*image, 1.0f, s.fadeDurationAnim).SetEase(s.fadeEase).OnComplete([] { FadeInDone(); });
}

void FadeGameManager::StartFadeOut() {
    auto& s = S();
    TraceFade("start", FadeType::FadeOut);
    Image* image = s.fadeImage.Get();
    if (!image) return RunWithoutImage(&FadeOutDone);
    CustomExtensions::SetTransparency(*image, 1.0f);
    UITweens::Fade(*image, 0.0f, s.fadeDurationAnim).SetEase(s.fadeEase).OnComplete([] { FadeOutDone(); });
}

void FadeGameManager::FadeInDone() {
    TraceFade("complete", FadeType::FadeIn);
    S().onFadeComplete(FadeType::FadeIn);  // the image stays black and active
}

void FadeGameManager::FadeOutDone() {
    TraceFade("complete", FadeType::FadeOut);
    // Handlers run while the image is still active. A fade started directly from one would have
    // its image hidden again by the next line.
    S().onFadeComplete(FadeType::FadeOut);
    DisableFadeImage();
}

FadeGameManager::FadeCompleteDelegate& FadeGameManager::OnFadeComplete() { return S().onFadeComplete; }
Image* FadeGameManager::FadeImage() { return S().fadeImage.Get(); }
Ease FadeGameManager::FadeEase() { return S().fadeEase; }
float FadeGameManager::FadeDuration() { return S().fadeDurationAnim; }
bool FadeGameManager::FadeOutSceneOpen() { return S().fadeOutSceneOpen; }

}  // namespace ec::fw
