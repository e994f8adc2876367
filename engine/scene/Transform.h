// Position, rotation and scale of an object, relative to its parent.
// The engine's space is left-handed like a phone game engine's: x right, y up,
// z forward. Euler angles are in degrees and applied z, then x, then y.
// Every change takes a stamp, so that a cache of world values (the world
// matrix kept here, the physics' poses) can tell what moved without computing
// it again: the world matrix is computed from the parent chain when asked
// after a change of this transform or a parent, else the kept one is used.
// A cache that must hear of moves without asking every transform (the
// physics) tags the transforms it follows: a tagged transform, or one with a
// tagged one below it, lists itself at its first change after the list was
// last taken.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ec {

class GameObject;

enum class Space { Self, World };

class Transform final {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) { Touch(); }
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    // From a pool of their own, in the order they are made, each at the start
    // of a cache line: a frame that writes many transforms (tweens) streams
    // through memory, and a write touches one line.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    GameObject& GetGameObject() const { return *owner_; }

    // Local values (relative to the parent).
    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Touch();
    }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Touch();
    }

    // World values.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p) {
        if (parent_) return SetPositionUnderParent(p);
        localPosition_ = p;
        Touch();
    }
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

    // Hierarchy. SetParent keeps the world pose unless worldPositionStays is false.
    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    // Room for n children, for a parent that takes objects in play.
    void ReserveChildren(std::size_t n) { children_.reserve(n); }
    Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // Finds a descendant by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    Transform& Root();

    // The stamp of the latest change to any transform (local values or parent).
    static std::uint64_t LatestChange() { return changes_; }
    // Whether this transform or one of its parents changed after `stamp`,
    // i.e. whether its world values may differ from what they were then.
    bool ChangedSince(std::uint64_t stamp) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changed_ > stamp) return true;
        return false;
    }

    // The follower's tag for this transform (0: none). Tagging marks the
    // parents too, until the transform leaves them.
    void SetWatchTag(std::uint64_t tag);
    std::uint64_t WatchTag() const { return watchTag_; }
    // Whether a tagged transform may be below this one.
    bool WatchedBelow() const { return watchedBelow_; }
    // Moves `out` the transforms listed since the last call (each once, in
    // the order of their first change), and starts a new list.
    static void TakeMoved(std::vector<Transform*>& out);

    // Degrees <-> quaternion in the engine's Euler order.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    void SetPositionUnderParent(const glm::vec3& p);
    void Touch() {
        changed_ = ++changes_;
        if ((watchTag_ != 0 || watchedBelow_) && !listed_) List();
    }
    void List();
    void MarkParentsWatched();
    static std::vector<Transform*>& Moved();

    static inline std::uint64_t changes_ = 0;

    // What a write of a position or scale reads and sets, in the first line.
    Transform* parent_ = nullptr;
    std::uint64_t changed_ = 0;
    std::uint64_t watchTag_ = 0;
    glm::vec3 localPosition_{0.0f};
    glm::vec3 localScale_{1.0f};
    bool watchedBelow_ = false;  // never cleared: at worst a listing too many
    bool listed_ = false;
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    GameObject* owner_;
    std::vector<Transform*> children_;
    // The world matrix and the stamp it was computed at (0: never).
    mutable glm::mat4 world_{1.0f};
    mutable std::uint64_t worldAt_ = 0;
};

}  // namespace ec
