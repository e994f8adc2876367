/*
 * Animates an instrument icon through opening, selection and completion by scale and background
 * colour. InitData hides the icon and its done mark at scale zero and records the resting scale,
 * so it must run before Open or InstrumentDone, which both tween to that value.
 */
#include "game/presentation/UIInstrumentTypeEL.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"

namespace ec::game {

EC_REGISTER_COMPONENT(UIInstrumentTypeEL);

void UIInstrumentTypeEL::Read(Fields& f) {
    UIInstrumentType::Read(f);
    f("isDoneIcon", isDoneIcon);
    f("bgImage", bgImage);
    f("activeBgColor", activeBgColor);
    f("noActiveBgColor", noActiveBgColor);
    f("selectedInstrumentScale", selectedInstrumentScale);
}

void UIInstrumentTypeEL::InitData() {
    if (GameObject* done = isDoneIcon.Get()) done->GetTransform().SetLocalScale(glm::vec3(0.0f));
    if (Image* bg = bgImage.Get()) bg->SetColor(noActiveBgColor);
    // Read before the scale is zeroed below. Only x is kept, so an icon authored at 0.8 on each
    // axis opens back to 0.8.
    initScale = GetTransform().LocalScale().x;
    GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void UIInstrumentTypeEL::Open(float delay) {
    Tweens::Scale(GetTransform(), initScale, kAnimDuration).SetEase(Ease::OutBounce).SetDelay(delay);
}

// Colour and scale share one delay and duration, so they change together.
void UIInstrumentTypeEL::SelectInstrument() {
    if (Image* bg = bgImage.Get())
        UITweens::Color(*bg, activeBgColor, kAnimDuration).SetEase(Ease::Flash).SetDelay(kSelectDelay);
    Tweens::Scale(GetTransform(), selectedInstrumentScale, kAnimDuration).SetEase(Ease::OutBack).SetDelay(kSelectDelay);
}

// The icon returns to its resting scale while the done mark grows from 0 to 1 over the same time.
void UIInstrumentTypeEL::InstrumentDone() {
    Tweens::Scale(GetTransform(), initScale, kAnimDuration).SetEase(Ease::InOutFlash).SetDelay(kDoneDelay);
    if (GameObject* done = isDoneIcon.Get())
        Tweens::Scale(done->GetTransform(), 1.0f, kAnimDuration).SetEase(Ease::OutBack).SetDelay(kDoneDelay);
}

}  // namespace ec::game
