/*
 * Keeps the local pose of objects in a parent/child tree and derives world values by walking up
 * the parents. Position and the point conversions go through the cached world matrix, while
 * Rotation and LossyScale multiply up the chain at each call. World setters turn their value into
 * the parent's space and store it locally. Changes of pose or parent end in Touch(), which takes a
 * new stamp from a shared counter; the matrix cache compares these stamps, and Touch() also puts
 * watched transforms on the shared list that TakeMoved hands over. Memory comes from a locked pool
 * of fixed slots.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <new>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include "engine/scene/GameObject.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace ec {

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    // Most turns are about one axis: a zero angle needs no sine or cosine
    // (sin ±0 is ±0, cos ±0 is 1: the very quaternion glm::angleAxis makes).
    const auto turn = [](float radians, const glm::vec3& axis) {
        return radians == 0.0f ? glm::quat(1.0f, axis * (radians * 0.5f)) : glm::angleAxis(radians, axis);
    };
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = turn(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = turn(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = turn(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, so z is applied before x and x before y; QuatToEuler relies
    // on this same order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::QuatToEuler(const glm::quat& qIn) {
    // Inverse of R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; element (row 1, col 2) = -sin(x)
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near +90 or -90 degrees (from about 89.2) y and z turn about the same axis and
        // can't be told apart, so z is set to 0 and y takes the whole turn: (90, 30, 10) comes
        // back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        while (deg[i] < 0.0f) deg[i] += 360.0f;
        while (deg[i] >= 360.0f) deg[i] -= 360.0f;
        // A tiny negative angle lands just under 360 after the wrap, for example -0.00002; it is
        // reported as 0 rather than as nearly a full turn.
        if (std::abs(deg[i] - 360.0f) < 1e-4f) deg[i] = 0.0f;
    }
    return deg;
}

namespace {

// Slots of whole cache lines in chunks that are never given back (a
// transform may outlive the statics at exit); freed slots are taken again
// first. Under a lock: objects are made on the main thread, but nothing
// forbids a loader thread.
class TransformPool {
public:
    static constexpr std::size_t kLine = 64;
    // Rounded up to whole lines: a size of 200 would give (200 + 63) / 64 = 4 lines, so 256 bytes.
    static constexpr std::size_t kSlot = (sizeof(Transform) + kLine - 1) / kLine * kLine;
    static constexpr std::size_t kPerChunk = 128;

    void* Take() {
        std::lock_guard lock(mutex_);
        if (!free_) Grow();
        Slot* slot = free_;
        // Must come before next is read, as a free slot is poisoned in full, its link included.
        Unpoison(slot);
        free_ = slot->next;
        return slot;
    }

    void Give(void* p) {
        std::lock_guard lock(mutex_);
        auto* slot = static_cast<Slot*>(p);
        // The link to the next free slot is written into the freed memory itself, so it has to be
        // stored before the slot is poisoned.
        slot->next = free_;
        free_ = slot;
        Poison(slot);
    }

private:
    struct Slot {
        Slot* next;
    };

    void Grow() {
        auto* chunk = static_cast<std::byte*>(::operator new(kSlot * kPerChunk, std::align_val_t{kLine}));
        chunks_.push_back(chunk);
        // Pushed last to first, so that they are taken in address order.
        for (std::size_t i = kPerChunk; i-- > 0;) {
            auto* slot = reinterpret_cast<Slot*>(chunk + i * kSlot);
            slot->next = free_;
            free_ = slot;
            Poison(slot);
        }
    }

    // A freed transform stays off limits to the address sanitizer.
    static void Poison([[maybe_unused]] Slot* slot) {
#if defined(__SANITIZE_ADDRESS__)
        __asan_poison_memory_region(slot, kSlot);
#endif
    }
    static void Unpoison([[maybe_unused]] Slot* slot) {
#if defined(__SANITIZE_ADDRESS__)
        __asan_unpoison_memory_region(slot, kSlot);
#endif
    }

    std::mutex mutex_;
    Slot* free_ = nullptr;
    std::vector<std::byte*> chunks_;
};

TransformPool& Pool() {
    static auto* pool = new TransformPool();
    return *pool;
}

}  // namespace

// The size can be ignored: the class is final, so a request is for sizeof(Transform), which a slot
// holds.
void* Transform::operator new([[maybe_unused]] std::size_t size) { return Pool().Take(); }
void Transform::operator delete(void* p) noexcept {
    if (p) Pool().Give(p);
}

Transform::~Transform() {
    // listed_ is true exactly while the pointer is in Moved(). Taking it out here keeps TakeMoved
    // from handing over a destroyed transform.
    if (!listed_) return;
    auto& moved = Moved();
    moved.erase(std::find(moved.begin(), moved.end(), this));
}

// Never destroyed: a transform may outlive the statics at exit.
std::vector<Transform*>& Transform::Moved() {
    static auto* moved = new std::vector<Transform*>();
    return *moved;
}

void Transform::List() {
    listed_ = true;
    Moved().push_back(this);
}

void Transform::TakeMoved(std::vector<Transform*>& out) {
    out.clear();
    // The caller's emptied vector becomes the new list, so its capacity is used again. The flags
    // are dropped below so that the next Touch() can list these transforms anew.
    out.swap(Moved());
    for (Transform* t : out) t->listed_ = false;
}

void Transform::MarkParentsWatched() {
    // Can stop at the first marked parent: marking runs up to the root, and SetParent repeats it
    // for a moved subtree, so the parents above a marked one are marked too.
    for (Transform* p = parent_; p && !p->watchedBelow_; p = p->parent_) p->watchedBelow_ = true;
}

void Transform::SetWatchTag(std::uint64_t tag) {
    watchTag_ = tag;
    if (tag != 0) MarkParentsWatched();
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    localRotation_ = EulerToQuat(d);
    Touch();
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // The first stamp test is the cheap one: nothing at all has changed since. Otherwise the chain
    // is walked: with the matrix kept at stamp 40 and an unrelated transform moved at 41, no stamp
    // in the chain exceeds 40 and the matrix still holds.
    if (worldAt_ != 0 && (worldAt_ == changes_ || !ChangedSince(worldAt_))) return world_;
    world_ = parent_ ? parent_->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
    worldAt_ = changes_;
    return world_;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPositionUnderParent(const glm::vec3& p) {
    // Needs a parent; SetPosition comes here only when there is one.
    localPosition_ = parent_->InverseTransformPoint(p);
    Touch();
}

glm::quat Transform::Rotation() const {
    glm::quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const glm::quat& q) {
    // Solves parent * local = q for the local rotation; normalizing keeps rounding errors from
    // building up.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    Touch();
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = localScale_;
    // A plain product per axis that leaves rotations out, so the skew of a turned child under an
    // unevenly scaled parent does not show in it.
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f)); }
// Uses the rotation alone: scale and position have no effect, and the vector keeps its length.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self) SetPosition(Position() + TransformDirection(delta));
    else SetPosition(Position() + delta);
}

void Transform::Rotate(const glm::vec3& e, Space space) {
    const glm::quat r = EulerToQuat(e);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 f = target - Position();
    // A target at the transform's own position gives no direction to normalize, so the rotation is
    // left as it is.
    if (glm::length(f) < 1e-6f) return;
    // Left-handed look rotation: +z towards the target.
    SetRotation(glm::quatLookAtLH(glm::normalize(f), up));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    parent_ = nullptr;
    GameObject::NoteHierarchyChange();
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Taken before detaching, because they depend on the old parent chain.
    const glm::vec3 wp = Position();
    const glm::quat wr = Rotation();
    const glm::vec3 ws = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    GameObject::NoteHierarchyChange();
    // A subtree that is tagged, or has a tag below it, must mark its new parents, or their moves
    // would not be listed.
    if (watchTag_ != 0 || watchedBelow_) MarkParentsWatched();
    Touch();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: a world scale of 2 under a parent of 4 gives a local
        // 0.5. A parent axis of 0 gives 0 instead of a division by zero.
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        Touch();
    }
    owner_->OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        // Without a slash, find gives npos and substr takes the whole rest. Names are matched
        // among direct children at each step, and the first of equal names wins. An empty path
        // returns this transform, and "Arm/" finds the same as "Arm".
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : cur->children_)
            if (c->owner_->Name() == name) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace ec
