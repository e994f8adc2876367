// The primitive colliders. Sizes are in the object's local units; the world
// size follows the object's scale the way a phone game engine does it: a
// sphere takes the largest scale axis, a capsule's radius the larger of the
// two axes across it and its height the axis along it, a box each axis.
//
//   {"type": "SphereCollider", "radius": 0.1, "center": [0, 0, 0.4], "isTrigger": true}
//   {"type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": "Z"}
//   {"type": "BoxCollider", "size": [1, 0.5, 2]}
#pragma once
#include <array>
#include <string_view>
#include "engine/core/EnumNames.h"
#include "engine/physics/Collider.h"

namespace ec {

class SphereCollider : public Collider {
    EC_COMPONENT(SphereCollider)
public:
    float Radius() const { return radius_; }
    void SetRadius(float r);
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& c);

    ColliderShape Shape(const glm::vec3& lossyScale) const override;
    void Read(Fields& f) override;

private:
    float radius_ = 0.5f;
    glm::vec3 center_{0.0f};
};

// The axis a capsule's length lies along.
enum class CapsuleDirection : int { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
    EC_COMPONENT(CapsuleCollider)
public:
    float Radius() const { return radius_; }
    void SetRadius(float r);
    float Height() const { return height_; }  // end to end, caps included
    void SetHeight(float h);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection d);
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& c);

    ColliderShape Shape(const glm::vec3& lossyScale) const override;
    void Read(Fields& f) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
    glm::vec3 center_{0.0f};
};

class BoxCollider : public Collider {
    EC_COMPONENT(BoxCollider)
public:
    glm::vec3 Size() const { return size_; }
    void SetSize(const glm::vec3& s);
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& c);

    ColliderShape Shape(const glm::vec3& lossyScale) const override;
    void Read(Fields& f) override;

private:
    glm::vec3 size_{1.0f};
    glm::vec3 center_{0.0f};
};

template <> struct EnumNames<CapsuleDirection> {
    static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
};

}  // namespace ec
