/*
 * Turns the fields of the sphere, capsule and box colliders, with a world scale, into the
 * ColliderShape the physics builds from. Setters and Read() store fields and end in Touch(), which
 * makes the next sync call Shape() again; Shape() itself keeps nothing. Only Read() checks ranges,
 * so Shape() has to cope with whatever a setter stored.
 */
#include "engine/physics/Colliders.h"

#include <algorithm>
#include <cmath>
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace ec {

EC_REGISTER_COMPONENT(SphereCollider);
EC_REGISTER_COMPONENT(CapsuleCollider);
EC_REGISTER_COMPONENT(BoxCollider);

namespace {
// Below this a shape has no extent and takes no part (an element grown from 0).
constexpr float kTiny = 1e-6f;

glm::vec3 Abs(const glm::vec3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

void NotNegative(Fields& f, std::string_view name, float v) {
    // The finite test is needed beside the sign test: NaN compares false with zero and would pass
    // otherwise.
    if (v < 0.0f || !std::isfinite(v)) f.Fail(name, "should be a number of zero or more");
}

// Sets a field, telling the physics only when it changed.
template <class T> bool Assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}
}  // namespace

void SphereCollider::SetRadius(float r) {
    if (Assign(radius_, r)) Touch();
}
void SphereCollider::SetCenter(const glm::vec3& c) {
    if (Assign(center_, c)) Touch();
}
void CapsuleCollider::SetRadius(float r) {
    if (Assign(radius_, r)) Touch();
}
void CapsuleCollider::SetHeight(float h) {
    if (Assign(height_, h)) Touch();
}
void CapsuleCollider::SetDirection(CapsuleDirection d) {
    if (Assign(direction_, d)) Touch();
}
void CapsuleCollider::SetCenter(const glm::vec3& c) {
    if (Assign(center_, c)) Touch();
}
void BoxCollider::SetSize(const glm::vec3& s) {
    if (Assign(size_, s)) Touch();
}
void BoxCollider::SetCenter(const glm::vec3& c) {
    if (Assign(center_, c)) Touch();
}

ColliderShape SphereCollider::Shape(const glm::vec3& lossyScale) const {
    const glm::vec3 s = Abs(lossyScale);
    ColliderShape out;
    out.kind = ColliderShape::Kind::Sphere;
    // Radius 0.5 at scale (1, -3, 2) gives 1.5: a mirrored axis counts by its size. The offset
    // below keeps the sign, so the centre is mirrored with the object.
    out.size = {radius_ * std::max({s.x, s.y, s.z}), 0.0f, 0.0f};
    out.offset = center_ * lossyScale;
    // Written as a negated "greater than" so that a NaN radius counts as empty too, as does a
    // negative one.
    out.empty = !(out.size.x > kTiny);
    return out;
}

void SphereCollider::Read(Fields& f) {
    Collider::Read(f);
    f("radius", radius_);
    f("center", center_);
    NotNegative(f, "radius", radius_);
    // The base Read() has already taken a stamp, but before these fields were loaded; this one
    // covers their new values.
    Touch();
}

ColliderShape CapsuleCollider::Shape(const glm::vec3& lossyScale) const {
    const glm::vec3 s = Abs(lossyScale);
    const int axis = std::clamp(static_cast<int>(direction_), 0, 2);
    // The two axes across the length, wrapping round: for Y (1) they are Z and X. With radius 0.5,
    // height 2 and scale (2, 1, 1), the radius becomes 1 and the height stays 2, which leaves no
    // straight part.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = radius_ * across;
    const float h = height_ * s[axis];
    ColliderShape out;
    out.kind = ColliderShape::Kind::Capsule;
    // A capsule shorter than its two caps is a sphere.
    out.size = {r, std::max(0.0f, h - 2.0f * r), static_cast<float>(axis)};
    out.offset = center_ * lossyScale;
    out.empty = !(r > kTiny);
    return out;
}

void CapsuleCollider::Read(Fields& f) {
    Collider::Read(f);
    f("radius", radius_);
    f("height", height_);
    f("direction", direction_);
    f("center", center_);
    NotNegative(f, "radius", radius_);
    NotNegative(f, "height", height_);
    Touch();
}

ColliderShape BoxCollider::Shape(const glm::vec3& lossyScale) const {
    ColliderShape out;
    out.kind = ColliderShape::Kind::Box;
    // Half extents: size (1, 0.5, 2) at scale 2 gives (1, 0.5, 2).
    out.size = Abs(size_ * lossyScale) * 0.5f;
    out.offset = center_ * lossyScale;
    // One flat side is enough to take the box out, while a sphere or capsule depends on its radius
    // alone.
    out.empty = !(out.size.x > kTiny && out.size.y > kTiny && out.size.z > kTiny);
    return out;
}

void BoxCollider::Read(Fields& f) {
    Collider::Read(f);
    f("size", size_);
    f("center", center_);
    for (int i = 0; i < 3; ++i)
        if (size_[i] < 0.0f || !std::isfinite(size_[i])) f.Fail("size", "should hold numbers of zero or more");
    Touch();
}

}  // namespace ec
