#include "engine/render/RenderSettings.h"

#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace ec {

EC_REGISTER_COMPONENT(RenderSettings);

Ambient RenderSettings::Current() {
    const auto& s = RenderLists::Get().settings;
    if (s.empty()) return {};
    return {s.front()->ambientSkyColor, s.front()->ambientGroundColor, s.front()->ambientIntensity};
}

void RenderSettings::Read(Fields& f) {
    f("ambientSkyColor", ambientSkyColor);
    f("ambientGroundColor", ambientGroundColor);
    f("ambientIntensity", ambientIntensity);
}

void RenderSettings::OnEnable() { RenderLists::Join(RenderLists::Get().settings, this); }
void RenderSettings::OnDisable() { RenderLists::Leave(RenderLists::Get().settings, this); }

}  // namespace ec
