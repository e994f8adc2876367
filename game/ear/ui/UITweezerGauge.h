// Draws the tweezers' gauge from the numbers its UITweezerPanel works with,
// so the picture cannot drift from the rules: the track arc spans the
// needle's travel (minAngle..maxAngle), the good-zone arc spans the zone
// (maxGoodAngle..minGoodAngle), and the zone glows while the needle is in it.
// Both arcs are Filled Radial360 images (origin top, clockwise) around the
// needle's pivot; this component turns and fills them at creation.
//
//   {"type": "UITweezerGauge", "panel": "Tweezer Panel", "trackArc": "Tweezer Panel/Track",
//    "goodZoneArc": "Tweezer Panel/Good Zone", "zoneColor": [0.3, 0.85, 0.4, 0.75],
//    "zoneActiveColor": [0.45, 1, 0.5, 1]}
//
// Not here: the needle and the verdict (UITweezerPanel).
#pragma once
#include <glm/glm.hpp>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace ec::game {

class UITweezerPanel;

class UITweezerGauge : public Component {
    EC_COMPONENT(UITweezerGauge)
public:
    // Authored.
    Ref<UITweezerPanel> panel;
    Ref<Image> trackArc;
    Ref<Image> goodZoneArc;
    glm::vec4 zoneColor{0.3f, 0.85f, 0.4f, 0.75f};
    glm::vec4 zoneActiveColor{0.45f, 1.0f, 0.5f, 1.0f};

    void Read(Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    static void Arc(Image& image, float fromAngle, float toAngle);
};

}  // namespace ec::game
