/*
 * Turns the touch state of a frame into a needle angle and a verdict that other code can read
 * without holding the panel. A focus event for a hair resets the gauge and starts the opening
 * tween, and the end of that tween sets canUpdate. From then on OnHold hands Rotate a direction,
 * and Rotate moves the needle and stores the verdict. Collecting the hair clears canUpdate, so
 * touches stop moving the needle while the panel shrinks.
 */
#include "game/ear/ui/UITweezerPanel.h"

#include <algorithm>
#include "engine/core/RunState.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "framework/input/InputUpdateManager.h"

namespace ec::game {
namespace {
// Held through RunState and not in the component, so the static getter needs no panel pointer.
struct TweezerPanelStatics {
    bool isInGoodAngle = false;
};
using FocusAction = fw::ParameterizedAction<EarElementIFocusEvent>;
using CollectedAction = fw::ParameterizedAction<EarElementCollectedEvent>;
using TouchHandler = Callable<void(glm::vec2, bool)>;
}  // namespace

EC_REGISTER_COMPONENT(UITweezerPanel);

bool UITweezerPanel::IsInGoodAngle() { return RunState::Get<TweezerPanelStatics>().isInGoodAngle; }
void UITweezerPanel::SetIsInGoodAngle(bool value) { RunState::Get<TweezerPanelStatics>().isInGoodAngle = value; }

void UITweezerPanel::Read(Fields& f) {
    f("lineTransform", lineTransform);
    f("rotationSpeed", rotationSpeed);
    f("minAngle", minAngle);
    f("maxAngle", maxAngle);
    f("minGoodAngle", minGoodAngle);
    f("maxGoodAngle", maxGoodAngle);
    if (minAngle > maxAngle) f.Fail("minAngle", "should not be above maxAngle");
    if (maxGoodAngle >= minGoodAngle)
        f.Fail("maxGoodAngle", "is the good zone's lower bound and should be below minGoodAngle");
    // These limits match the range Rotate folds the needle's angle into. A bound outside it could
    // not be compared with the folded angle.
    if (minAngle <= -180.0f || maxAngle > 180.0f) f.Fail("maxAngle", "should lie in (-180, 180]");
}

void UITweezerPanel::InitData() {
    fw::PubSubManager::RegisterListener<game::EarElementIFocusEvent>(FocusAction::Bind<&UITweezerPanel::OpenPanel>(this));
    fw::PubSubManager::RegisterListener<game::EarElementCollectedEvent>(
        CollectedAction::Bind<&UITweezerPanel::ClosePanel>(this));
    fw::InputUpdateManager::OnTouch().Add(TouchHandler::Bind<&UITweezerPanel::OnHold>(this));
    subscribed = true;
    ResetData();
}

void UITweezerPanel::OnDestroy() {
    // The flag is set only by InitData, so a panel destroyed before its Awake has nothing to
    // unregister.
    if (!subscribed) return;
    fw::PubSubManager::UnregisterListener<game::EarElementIFocusEvent>(FocusAction::Bind<&UITweezerPanel::OpenPanel>(this));
    fw::PubSubManager::UnregisterListener<game::EarElementCollectedEvent>(
        CollectedAction::Bind<&UITweezerPanel::ClosePanel>(this));
    fw::InputUpdateManager::OnTouch().Remove(TouchHandler::Bind<&UITweezerPanel::OnHold>(this));
    subscribed = false;
}

void UITweezerPanel::ResetData() {
    // A tween still running would go on writing the scale over the zero set on the next line.
    scaleTween.Kill();
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    currentRotation = maxAngle;
    zRotation = maxAngle;
    if (GameObject* needle = lineTransform.Get()) needle->GetTransform().SetEulerAngles({0.0f, 0.0f, currentRotation});
    canUpdate = false;
    SetIsInGoodAngle(false);
}

void UITweezerPanel::OpenPanel(game::EarElementIFocusEvent data) {
    if (data.EarElementType != game::EarElementType::Hair) return;
    ResetData();
    // The needle is released only when the tween completes, so OnHold ignores touches during the
    // opening.
    scaleTween = Tweens::Scale(GetTransform(), 1.0f, kOpenDuration)
                     .SetEase(Ease::OutBack)
                     .OnComplete([this] { StartRotation(); });
}

void UITweezerPanel::ClosePanel(game::EarElementCollectedEvent data) {
    if (data.EarElementType != game::EarElementType::Hair) return;
    // An opening still under way is stopped first, so that two tweens do not drive the same scale.
    scaleTween.Kill();
    scaleTween = Tweens::Scale(GetTransform(), 0.0f, kOpenDuration).SetEase(Ease::InBack);
    canUpdate = false;
}

void UITweezerPanel::OnHold(glm::vec2, bool isTouching) {
    if (!canUpdate) return;
    Rotate(isTouching ? -1 : 1);
}

void UITweezerPanel::Rotate(int dir) {
    GameObject* needle = lineTransform.Get();
    if (!needle) return;
    Transform& t = needle->GetTransform();
    // At rotationSpeed 12 the needle turns 5 * 12 = 60 degrees per second, so a frame of 0.02 s
    // moves it 1.2 degrees: held from 80 it goes to 78.8.
    t.Rotate({0.0f, 0.0f, Time::DeltaTime() * kDegreesPerSpeed * rotationSpeed * static_cast<float>(dir)}, Space::Self);
    const float a = t.EulerAngles().z;
    // Angles above 180 are folded to negative ones so they compare with the authored bounds: 280
    // becomes -80, while 180 stays 180.
    zRotation = a > 180.0f ? a - 360.0f : a;
    t.SetLocalEulerAngles({0.0f, 0.0f, std::clamp(zRotation, minAngle, maxAngle)});
    // The verdict uses the angle before the clamp.
    SetIsInGoodAngle(InGoodZone(zRotation));
}

}  // namespace ec::game
