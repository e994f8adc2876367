#include "game/ear/ui/UITweezerGauge.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "game/ear/ui/UITweezerPanel.h"

namespace ec::game {

EC_REGISTER_COMPONENT(UITweezerGauge);

void UITweezerGauge::Read(Fields& f) {
    f("panel", panel);
    f("trackArc", trackArc);
    f("goodZoneArc", goodZoneArc);
    f("zoneColor", zoneColor);
    f("zoneActiveColor", zoneActiveColor);
}

// An arc from the higher angle clockwise down to the lower one: the fill
// starts at the image's top, so the image is turned to put its top there.
void UITweezerGauge::Arc(Image& image, float fromAngle, float toAngle) {
    image.SetType(ImageType::Filled);
    image.SetFillMethod(FillMethod::Radial360);
    image.SetFillOrigin(2);
    image.SetFillClockwise(true);
    image.SetFillAmount((fromAngle - toAngle) / 360.0f);
    image.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, fromAngle});
}

void UITweezerGauge::Awake() {
    const UITweezerPanel* p = panel.Get();
    if (!p) return;
    if (Image* track = trackArc.Get()) Arc(*track, p->maxAngle, p->minAngle);
    if (Image* zone = goodZoneArc.Get()) {
        Arc(*zone, p->minGoodAngle, p->maxGoodAngle);
        zone->SetColor(zoneColor);
    }
}

void UITweezerGauge::Update() {
    if (Image* zone = goodZoneArc.Get()) zone->SetColor(UITweezerPanel::IsInGoodAngle() ? zoneActiveColor : zoneColor);
}

}  // namespace ec::game
