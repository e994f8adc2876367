/*
 * Keeps the scene's ambient light and fog as a component that joins a per-run list while enabled,
 * from which Current reads the values in force.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace ec {

EC_REGISTER_COMPONENT(RenderSettings);

Ambient RenderSettings::Current() {
    const auto& s = RenderLists::Get().settings;
    if (s.empty()) return {};
    // The list keeps joining order, so when the front one is disabled the next takes over; an
    // empty list gives Ambient's defaults.
    const RenderSettings& r = *s.front();
    return {r.ambientSkyColor, r.ambientGroundColor, r.ambientIntensity, r.fogColor, r.fogDensity};
}

void RenderSettings::Read(Fields& f) {
    f("ambientSkyColor", ambientSkyColor);
    f("ambientGroundColor", ambientGroundColor);
    f("ambientIntensity", ambientIntensity);
    f("fogColor", fogColor);
    f("fogDensity", fogDensity);
    if (fogDensity < 0.0f) f.Fail("fogDensity", "should not be below 0");
}

void RenderSettings::OnEnable() { RenderLists::Join(RenderLists::Get().settings, this); }
void RenderSettings::OnDisable() { RenderLists::Leave(RenderLists::Get().settings, this); }

}  // namespace ec
