// The base of the collider components (sphere, capsule, box, triangle mesh).
// A collider takes part in the physics while it is enabled on an active object:
// it joins the run's collision world in OnEnable and leaves it in OnDisable
// (deactivation and destruction included). Its pose follows its object's
// world transform, scale applied, at every physics step and before every ray
// cast. A trigger collider reports overlaps (OnTriggerEnter/Stay/Exit) and is
// skipped by ray casts unless asked for; a solid one blocks rays. Solid pairs
// report nothing: the world has no collision response.
// Fields are set through setters, which tell the physics: what changed
// reaches the next step or ray cast, and nothing else is read again.
#pragma once
#include <cstdint>
#include <memory>
#include <glm/glm.hpp>
#include "engine/scene/Component.h"

namespace ec {

struct TriangleMesh;

class Rigidbody;

// What a collider is at a given scale, in its object's rotated frame.
struct ColliderShape {
    enum class Kind { Sphere, Capsule, Box, Mesh };
    Kind kind = Kind::Sphere;
    // Sphere: (radius, 0, 0). Capsule: (radius, height of the straight part,
    // axis 0/1/2). Box: half extents.
    glm::vec3 size{0.0f};
    glm::vec3 offset{0.0f};  // the scaled centre, in world units along the object's axes
    std::shared_ptr<const TriangleMesh> mesh;
    glm::vec3 meshScale{1.0f};
    bool empty = false;  // zero size or no usable mesh: takes no part for now

    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // Taken at every change of the collider's own fields: unique in the
    // process, so a cache of its shape knows it is still this one.
    std::uint64_t ChangeStamp() const { return changed_; }

    // The body this collider moves with: the Rigidbody on its object or the
    // nearest parent that has one; null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    // The shape at this world scale.
    virtual ColliderShape Shape(const glm::vec3& lossyScale) const = 0;

    void Read(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() { Touch(); }
    // After a change of the fields Shape() reads.
    void Touch();
    // Whether Shape() also follows something beyond the collider's fields
    // and transform (a mesh taken from another component): read at each sync.
    virtual bool Follows() const { return false; }

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    int slot_ = -1;
    std::uint64_t changed_ = 0;
    static inline std::uint64_t changes_ = 0;
};

}  // namespace ec
