// Inside of the physics (include only from engine/physics): the Bullet
// collision world of one run, the colliders and bodies in it, and the table of
// trigger contacts. It owns every Bullet object, so that ending a run frees
// them whether the scene's objects are gone first or not.
//
// Overlaps come from Bullet's discrete collision detection followed by a scan
// of the contact manifolds (no ghost objects): a broadphase filter keeps only
// pairs with at least one trigger, so solid pairs cost nothing.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include <btBulletCollisionCommon.h>
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Ref.h"

namespace ec {

class Rigidbody;
class Transform;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Add(Collider& c);
    // Ends the collider's contacts (exits delivered at once, or after the
    // current delivery when inside one) and takes it out of the world.
    void Remove(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    // Builds what the collider's shape keeps for the run (a mesh's tree), so
    // that the first time the collider joins does not.
    void Prepare(const Collider& c);

    // A collider in the world changed a field of its own.
    void Changed(Collider& c);

    void Step(float dt);
    // Brings the colliders to their objects: those whose transform or a
    // parent of it changed since the last sync, those whose fields changed,
    // and those whose shape follows another component. Nothing else is read.
    void Sync();
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::int32_t layerMask,
                 bool hitTriggers, RaycastHit& out);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       std::int32_t layerMask, bool hitTriggers);

    int ColliderCount() const;
    int ContactCount() const { return static_cast<int>(contacts_.size()); }
    // The Bullet world itself, for measuring against Bullet's own queries.
    const btCollisionWorld& CollisionWorld() const { return world_; }

    struct MeshShape;
    struct Body;

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;  // serials, lower first
    struct Contact {
        Ref<Collider> a, b;
        bool entered = false;  // its enter was (being) delivered
    };
    enum class Hook { Enter, Stay, Exit };
    struct Event {
        Hook hook;
        Ref<Collider> a, b;
    };

    void SyncBody(Body& body, bool moved);
    // The bodies on `t` and below it, brought to their objects.
    void SyncMoved(Transform& t);
    Body* BodyAt(int slot) const;
    // The first body on `t` (by its tag), or -1.
    int FirstOn(const Transform& t) const;
    std::uint64_t TagOf(int slot) const { return (id_ << 32) | static_cast<std::uint64_t>(slot + 1); }
    void Rebuild(Body& body, const ColliderShape& shape);
    bool Resize(Body& body, const ColliderShape& shape);
    std::shared_ptr<MeshShape> MeshFor(const std::shared_ptr<const TriangleMesh>& mesh, const Collider& owner);
    void Deliver(Hook hook, Collider& a, Collider& b);
    void DeliverTo(Hook hook, Collider& self, Collider& other);
    void FlushQueue();
    bool CastSegment(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, btVector3& from,
                     btVector3& to) const;
    RaycastHit MakeHit(const btCollisionObject* obj, const btVector3& from, const btVector3& to, float fraction,
                       const btVector3& normal) const;

    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    // Declaration order is destruction order reversed: the world goes first,
    // while the objects, broadphase and dispatcher it refers to still exist.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    PairFilter filter_;
    std::vector<std::unique_ptr<Body>> slots_;
    std::vector<int> freeSlots_;
    std::map<const TriangleMesh*, std::shared_ptr<MeshShape>> meshes_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};

    // Contacts are kept sorted by key in vectors that keep their capacity, so a
    // steady step allocates nothing.
    using ContactList = std::vector<std::pair<Key, Contact>>;
    static ContactList::iterator Find(ContactList& list, const Key& key);

    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> bodiesScratch_;
    ContactList contacts_;
    ContactList now_;
    std::vector<std::pair<Key, Hook>> events_;
    std::vector<Event> queue_;
    std::vector<Event> queueScratch_;
    int dispatching_ = 0;
    std::uint64_t nextSerial_ = 1;
    const std::uint64_t id_;  // tells this world's transform tags from an earlier run's
    std::uint64_t syncs_ = 0;
    std::vector<int> changed_;    // slots whose collider's fields changed since the last sync
    std::vector<int> following_;  // slots read at every sync
    std::vector<Transform*> moved_;
    std::vector<Transform*> visit_;
};

// The physics of the current run.
PhysicsWorld& ThePhysics();

}  // namespace ec
