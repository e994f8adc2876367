#include "game/presentation/CharacterEar.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace ec::game {

EC_REGISTER_COMPONENT(CharacterEar);

void CharacterEar::Read(Fields& f) {
    f("outward", outward);
    if (!(glm::length(outward) > 1e-6f)) f.Fail("outward", "should not be zero");
}

glm::vec3 CharacterEar::Centre() const { return GetTransform().Position(); }

// The rotation only: the ear's own squash must not tilt the way it faces.
glm::vec3 CharacterEar::Outward() const { return glm::normalize(GetTransform().Rotation() * outward); }

}  // namespace ec::game
