/*
 * Works from the world position at the moment of the call, so a pooled copy has to be placed
 * before it is enabled.
 */
#include "game/presentation/PimpleExplosionDrawRotation.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace ec::game {

EC_REGISTER_COMPONENT(PimpleExplosionDrawRotation);

void PimpleExplosionDrawRotation::Read(Fields& f) { f("lineLength", lineLength); }

void PimpleExplosionDrawRotation::SetRotation() {
    Transform& t = GetTransform();
    const glm::vec3 p = t.Position();
    const glm::vec3 toAxis{-p.x, -p.y, 0.0f};
    const float length = glm::length(toAxis);
    if (length < 1e-6f) return;
    // The shortest turn that brings the current up axis onto the new one.
    const glm::vec3 up = toAxis / length;
    // Multiplying on the left applies the turn in world space, on top of the present rotation. At
    // (3, 4, 7), for example, `up` is (-0.6, -0.8, 0).
    t.SetRotation(glm::rotation(glm::normalize(t.Up()), up) * t.Rotation());
}

}  // namespace ec::game
