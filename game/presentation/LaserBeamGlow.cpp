/*
 * Copies the beam's first two points onto the line of its own object each frame and varies that
 * line's width with game time. If either line is absent or the beam has fewer than two points, the
 * frame is skipped.
 */
#include "game/presentation/LaserBeamGlow.h"

#include <cmath>
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace ec::game {

EC_REGISTER_COMPONENT(LaserBeamGlow);

void LaserBeamGlow::Read(Fields& f) {
    f.Required("beam", beam);
    f("flickerAmount", flickerAmount);
    f("flickerSpeed", flickerSpeed);
}

void LaserBeamGlow::Awake() {
    line = GetGameObject().GetComponent<LineRenderer>();
    if (line) {
        // The authored widths are kept as a base, so each frame scales them afresh and the flicker
        // does not build up.
        width = line->width;
        endWidth = line->EndWidth();
    }
}

void LaserBeamGlow::Update() {
    const LineRenderer* source = beam.Get();
    if (!line || !source || source->PositionCount() < 2) return;
    line->useWorldSpace = source->useWorldSpace;
    line->SetPositionCount(2);
    line->SetPosition(0, source->GetPosition(0));
    line->SetPosition(1, source->GetPosition(1));
    // The two sines sum to between -2 and 2, so an amount of 0.15 keeps the factor within 0.85 to
    // 1.15.
    const float t = static_cast<float>(Time::GameTime());
    // Two waves that never line up: an uneven, living flicker.
    const float f = 1.0f + flickerAmount * 0.5f * (std::sin(6.2831853f * flickerSpeed * t) +
                                                   std::sin(6.2831853f * flickerSpeed * 1.37f * t + 1.1f));
    line->width = width * f;
    line->endWidth = endWidth * f;
}

}  // namespace ec::game
