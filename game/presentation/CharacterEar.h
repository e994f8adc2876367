// Marks a Room patient's ear: the one the Room camera frames when it swings
// to the ear before the covering fade (CameraRoomLocationController). Each
// patient marks both ears; the camera takes the one that faces the way it
// swings. `outward` is the way the ear faces, in the ear object's own axes.
//
//   {"type": "CharacterEar", "outward": [-1, 0, 0]}
#pragma once
#include <glm/glm.hpp>
#include "engine/scene/Component.h"

namespace ec::game {

class CharacterEar : public Component {
    EC_COMPONENT(CharacterEar)
public:
    void Read(Fields& f) override;

    // The ear's centre and the unit direction it faces, in world space.
    glm::vec3 Centre() const;
    glm::vec3 Outward() const;

private:
    glm::vec3 outward{-1.0f, 0.0f, 0.0f};
};

}  // namespace ec::game
