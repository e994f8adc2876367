#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <exception>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <glm/gtc/quaternion.hpp>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TriangleMesh.h"

namespace ec {

PhysicsWorld& ThePhysics() { return RunState::Get<PhysicsWorld>(); }

// Kept for the run while its mesh lives (the canal's tree is built once, not
// at every level load); the colliders using it hold the mesh itself.
struct PhysicsWorld::MeshShape {
    std::weak_ptr<const TriangleMesh> mesh;  // the arrays below point into it
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    ~MeshShape() {
        shape.reset();
        array.reset();
    }
};

struct PhysicsWorld::Body {
    Collider* owner = nullptr;
    Transform* transform = nullptr;  // the owner's
    Ref<Collider> ref;
    std::uint64_t serial = 0;
    ColliderShape desc;
    bool built = false;
    bool trigger = false;
    bool inBullet = false;
    bool usable = false;  // the shape could be made
    bool changed = false;  // listed in changed_
    bool follows = false;  // listed in following_
    int nextOnTransform = -1;  // the next body on the same transform, or -1
    std::uint64_t syncedAt = 0;  // the sync that last brought it to its object
    btTransform pose = btTransform::getIdentity();  // last pose given to Bullet
    // The object's world values, computed again when it or a parent moves.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    // Member order matters: the object goes before its shape, the shape
    // before the mesh it scales.
    std::shared_ptr<MeshShape> mesh;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
};

namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// Whether a point (in the body's own frame) lies inside a primitive shape;
// a ray starting there ignores the shape, as in the engine the game targets.
bool Inside(const ColliderShape& s, const btVector3& p) {
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: return p.length2() < s.size.x * s.size.x;
        case ColliderShape::Kind::Box:
            return std::abs(p.x()) < s.size.x && std::abs(p.y()) < s.size.y && std::abs(p.z()) < s.size.z;
        case ColliderShape::Kind::Capsule: {
            const int axis = static_cast<int>(s.size.z);
            const float half = s.size.y * 0.5f;
            btVector3 q = p;
            q[axis] = std::clamp<btScalar>(p[axis], -half, half);
            return (p - q).length2() < s.size.x * s.size.x;
        }
        case ColliderShape::Kind::Mesh: return false;
    }
    return false;
}

// Ray filter shared by the single and the all-hits casts.
struct RayRules {
    std::int32_t mask = 0;
    bool triggers = false;
    btVector3 from;

    bool Accepts(const btBroadphaseProxy* proxy) const {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* body = static_cast<const PhysicsWorld::Body*>(obj->getUserPointer());
        if (!body || !body->owner) return false;
        if (body->trigger && !triggers) return false;
        const int layer = body->owner->GetGameObject().Layer();
        if (layer < 0 || layer > 31 || ((static_cast<std::uint32_t>(mask) >> layer) & 1u) == 0) return false;
        return !Inside(body->desc, obj->getWorldTransform().invXform(from));
    }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    RayRules rules;
    ClosestRay(const btVector3& from, const btVector3& to, RayRules r) : ClosestRayResultCallback(from, to), rules(r) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return rules.Accepts(proxy); }
};

// One hit per collision object: the nearest along the ray.
struct AllRays : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* obj;
        btScalar fraction;
        btVector3 normal;
    };
    RayRules rules;
    std::vector<Hit> hits;
    explicit AllRays(RayRules r) : rules(r) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return rules.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        for (Hit& h : hits)
            if (h.obj == r.m_collisionObject) {
                if (r.m_hitFraction < h.fraction) h = Hit{r.m_collisionObject, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        hits.push_back(Hit{r.m_collisionObject, r.m_hitFraction, n});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep looking: every object counts
    }
};

// Rays longer than this are cut: single-precision fractions of a longer ray
// lose the millimetres a scene of this size needs.
constexpr float kMaxRayLength = 10000.0f;

}  // namespace

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    return ((oa->getCollisionFlags() | ob->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

std::uint64_t NextWorldId() {
    static std::uint64_t next = 0;
    return ++next;
}

// Room for more contacts than a scene of ours has at once: the first busy
// step of play then allocates nothing either.
PhysicsWorld::PhysicsWorld() : id_(NextWorldId()) {
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    // Pairs are found in the step, not at each move: a collider moved before
    // a ray cast costs its tree update alone.
    broadphase_.m_deferedcollide = true;
    constexpr std::size_t kContacts = 64;
    contacts_.reserve(kContacts);
    now_.reserve(kContacts);
    events_.reserve(kContacts);
    queue_.reserve(kContacts);
    queueScratch_.reserve(kContacts);
}

PhysicsWorld::~PhysicsWorld() {
    // The scene's objects may already be gone (end of a run): touch no owner.
    for (auto& s : slots_)
        if (s && s->inBullet) world_.removeCollisionObject(&s->object);
}

int PhysicsWorld::ColliderCount() const {
    int n = 0;
    for (auto& s : slots_)
        if (s && s->inBullet) ++n;
    return n;
}

// ---- membership -------------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    if (c.slot_ >= 0) return;
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(slots_.size());
        slots_.emplace_back();
    }
    auto body = std::make_unique<Body>();
    body->owner = &c;
    body->transform = &c.GetTransform();
    body->ref = RefTo(&c);
    body->serial = nextSerial_++;
    body->object.setUserPointer(body.get());
    // Tagged, its transform lists itself when it or a parent moves.
    body->nextOnTransform = FirstOn(*body->transform);
    body->transform->SetWatchTag(TagOf(slot));
    slots_[static_cast<std::size_t>(slot)] = std::move(body);
    c.slot_ = slot;
    SyncBody(*slots_[static_cast<std::size_t>(slot)], true);
}

PhysicsWorld::Body* PhysicsWorld::BodyAt(int slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < slots_.size() ? slots_[static_cast<std::size_t>(slot)].get()
                                                                        : nullptr;
}

int PhysicsWorld::FirstOn(const Transform& t) const {
    const std::uint64_t tag = t.WatchTag();
    if ((tag >> 32) != id_) return -1;  // none, or an earlier run's
    const int slot = static_cast<int>(tag & 0xffffffffu) - 1;
    const Body* b = BodyAt(slot);
    return b && b->transform == &t ? slot : -1;
}

void PhysicsWorld::Changed(Collider& c) {
    Body* b = BodyAt(c.slot_);
    if (!b || b->owner != &c || b->changed) return;
    b->changed = true;
    changed_.push_back(c.slot_);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.slot_ < 0) return;
    const auto slot = static_cast<std::size_t>(c.slot_);
    // Off its transform's chain of bodies.
    Transform& t = *slots_[slot]->transform;
    const int next = slots_[slot]->nextOnTransform;
    if (FirstOn(t) == c.slot_) {
        t.SetWatchTag(next >= 0 ? TagOf(next) : 0);
    } else {
        for (Body* b = BodyAt(FirstOn(t)); b; b = BodyAt(b->nextOnTransform))
            if (b->nextOnTransform == c.slot_) {
                b->nextOnTransform = next;
                break;
            }
    }
    std::unique_ptr<Body> body = std::move(slots_[slot]);
    if (body->changed) std::erase(changed_, c.slot_);
    if (body->follows) std::erase(following_, c.slot_);
    freeSlots_.push_back(c.slot_);
    c.slot_ = -1;
    if (body->inBullet) world_.removeCollisionObject(&body->object);
    body.reset();

    for (auto it = contacts_.begin(); it != contacts_.end();) {
        Contact& k = it->second;
        if (k.a.Get() == &c || k.b.Get() == &c) {
            if (k.entered) queue_.push_back(Event{Hook::Exit, k.a, k.b});
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    if (dispatching_ == 0) FlushQueue();
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
}

void PhysicsWorld::Remove(Rigidbody& b) { std::erase(bodies_, &b); }

// ---- poses and shapes -------------------------------------------------------

std::shared_ptr<PhysicsWorld::MeshShape> PhysicsWorld::MeshFor(const std::shared_ptr<const TriangleMesh>& mesh,
                                                               const Collider& owner) {
    if (auto it = meshes_.find(mesh.get()); it != meshes_.end() && it->second->mesh.lock() == mesh) return it->second;
    if (std::string why = mesh->Problem(); !why.empty()) {
        log::Error("MeshCollider on '{}': the mesh {}; the collider takes no part", owner.GetGameObject().Name(), why);
        return nullptr;
    }
    auto m = std::make_shared<MeshShape>();
    m->mesh = mesh;
    auto* indices = const_cast<int*>(reinterpret_cast<const int*>(mesh->indices.data()));
    auto* positions = const_cast<btScalar*>(reinterpret_cast<const btScalar*>(mesh->positions.data()));
    m->array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(mesh->TriangleCount()), indices,
                                                            static_cast<int>(3 * sizeof(std::uint32_t)),
                                                            static_cast<int>(mesh->positions.size()), positions,
                                                            static_cast<int>(sizeof(glm::vec3)));
    m->shape = std::make_unique<btBvhTriangleMeshShape>(m->array.get(), true, true);
    std::erase_if(meshes_, [](const auto& e) { return e.second->mesh.expired(); });
    meshes_[mesh.get()] = m;
    return m;
}

void PhysicsWorld::Prepare(const Collider& c) {
    const ColliderShape s = c.Shape(c.GetTransform().LossyScale());
    if (s.kind == ColliderShape::Kind::Mesh && s.mesh) MeshFor(s.mesh, c);
}

void PhysicsWorld::Rebuild(Body& body, const ColliderShape& s) {
    if (body.inBullet) {
        world_.removeCollisionObject(&body.object);
        body.inBullet = false;
    }
    body.object.setCollisionShape(nullptr);
    body.shape.reset();
    body.mesh.reset();
    body.desc = s;
    body.built = true;
    body.trigger = body.owner->IsTrigger();
    body.usable = false;
    if (s.empty) return;
    switch (s.kind) {
        case ColliderShape::Kind::Sphere: body.shape = std::make_unique<btSphereShape>(s.size.x); break;
        case ColliderShape::Kind::Capsule:
            switch (static_cast<int>(s.size.z)) {
                case 0: body.shape = std::make_unique<btCapsuleShapeX>(s.size.x, s.size.y); break;
                case 2: body.shape = std::make_unique<btCapsuleShapeZ>(s.size.x, s.size.y); break;
                default: body.shape = std::make_unique<btCapsuleShape>(s.size.x, s.size.y); break;
            }
            break;
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(Bt(s.size));
            // The margin sits inside the box; keep it well below the smallest side.
            box->setMargin(std::min(0.04f, 0.25f * std::min({s.size.x, s.size.y, s.size.z})));
            body.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Mesh:
            body.mesh = MeshFor(s.mesh, *body.owner);
            if (!body.mesh) return;
            body.shape = std::make_unique<btScaledBvhTriangleMeshShape>(body.mesh->shape.get(), Bt(s.meshScale));
            break;
    }
    body.usable = true;
    body.object.setCollisionShape(body.shape.get());
    body.object.setCollisionFlags(body.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                                               : btCollisionObject::CF_STATIC_OBJECT);
}

// A sphere or capsule that only changed size (a shaking or growing element)
// is resized in place: no new shape, no allocation.
bool PhysicsWorld::Resize(Body& body, const ColliderShape& s) {
    const ColliderShape& d = body.desc;
    if (!body.usable || s.empty || d.empty || s.kind != d.kind || s.mesh != d.mesh || s.meshScale != d.meshScale) return false;
    if (s.kind == ColliderShape::Kind::Sphere) {
        static_cast<btSphereShape*>(body.shape.get())->setUnscaledRadius(s.size.x);
    } else if (s.kind == ColliderShape::Kind::Capsule && s.size.z == d.size.z) {
        const int up = static_cast<int>(s.size.z);
        btVector3 dims(s.size.x, s.size.x, s.size.x);
        dims[up] = 0.5f * s.size.y;
        auto* capsule = static_cast<btCapsuleShape*>(body.shape.get());
        capsule->setImplicitShapeDimensions(dims);
        capsule->setMargin(s.size.x);
    } else {
        return false;
    }
    body.desc = s;
    return true;
}

void PhysicsWorld::SyncBody(Body& body, bool moved) {
    Collider& c = *body.owner;
    body.syncedAt = syncs_;
    bool changed = !body.built || moved;
    if (changed) {
        const Transform& t = *body.transform;
        body.position = t.Position();
        body.rotation = t.Rotation();
        body.scale = t.LossyScale();
    }
    const ColliderShape s = c.Shape(body.scale);
    if (c.Follows() != body.follows) {
        body.follows = !body.follows;
        if (body.follows) following_.push_back(c.slot_);
        else std::erase(following_, c.slot_);
    }
    bool resized = false;
    if (!body.built || !(s == body.desc) || body.trigger != c.IsTrigger()) {
        if (body.built && body.trigger == c.IsTrigger() && Resize(body, s)) resized = true;
        else Rebuild(body, s);
        changed = true;
    }
    if (!body.usable || (!changed && body.inBullet)) return;
    btTransform pose;
    pose.setOrigin(Bt(body.position + body.rotation * body.desc.offset));
    pose.setRotation(Bt(body.rotation));
    if (body.inBullet && pose == body.pose && !resized) return;  // unmoved: its bounds still hold
    body.pose = pose;
    body.object.setWorldTransform(pose);
    if (!body.inBullet) {
        world_.addCollisionObject(&body.object);
        body.inBullet = true;
    } else {
        // Bullet's own update keeps a moved proxy's box loose in its dynamic
        // tree and never shrinks it (an element that grew, a collider whose
        // radius was set after it joined), so rays tested colliders far from
        // them: the box is set exact at every change. A trigger's box keeps
        // the margin Bullet's update gives it, so that its pairs are found
        // as Bullet finds them; a solid one is as tight as when it joined (a
        // ray tests no box it does not cross, and a solid pair is never made).
        btVector3 lo, hi;
        body.object.getCollisionShape()->getAabb(pose, lo, hi);
        if (body.trigger) {
            const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
            lo -= margin;
            hi += margin;
        }
        if ((hi - lo).length2() < btScalar(1e12)) broadphase_.setAabbForceUpdate(body.object.getBroadphaseHandle(), lo, hi, &dispatcher_);
        else world_.updateSingleAabb(&body.object);  // reports the overflow
    }
}

void PhysicsWorld::SyncMoved(Transform& t) {
    visit_.assign(1, &t);
    while (!visit_.empty()) {
        Transform* x = visit_.back();
        visit_.pop_back();
        for (Body* b = BodyAt(FirstOn(*x)); b; b = BodyAt(b->nextOnTransform))
            if (b->syncedAt != syncs_ || !b->built) SyncBody(*b, true);
        for (Transform* child : x->Children())
            if (child->WatchTag() != 0 || child->WatchedBelow()) visit_.push_back(child);
    }
}

void PhysicsWorld::Sync() {
    ++syncs_;
    Transform::TakeMoved(moved_);
    for (Transform* t : moved_) SyncMoved(*t);
    for (int slot : changed_)
        if (Body* b = BodyAt(slot)) {
            b->changed = false;
            if (b->syncedAt != syncs_) SyncBody(*b, false);
        }
    changed_.clear();
    for (std::size_t i = following_.size(); i-- > 0;)  // a sync may take itself off
        if (Body* b = BodyAt(following_[i]); b && b->syncedAt != syncs_) SyncBody(*b, false);
}

// ---- the step -----------------------------------------------------------------

PhysicsWorld::ContactList::iterator PhysicsWorld::Find(ContactList& list, const Key& key) {
    auto it = std::lower_bound(list.begin(), list.end(), key, [](const auto& e, const Key& k) { return e.first < k; });
    return (it != list.end() && it->first == key) ? it : list.end();
}

void PhysicsWorld::Step(float dt) {
    bodiesScratch_.assign(bodies_.begin(), bodies_.end());
    for (Rigidbody* b : bodiesScratch_)
        if (std::find(bodies_.begin(), bodies_.end(), b) != bodies_.end()) b->ApplyMoves(dt);
    Sync();
    // The discrete detection without its pass over every bounding box: Sync
    // updated those of the colliders that moved.
    world_.computeOverlappingPairs();
    dispatcher_.dispatchAllCollisionPairs(broadphase_.getOverlappingPairCache(), world_.getDispatchInfo(), &dispatcher_);

    // The overlapping pairs of this step.
    ContactList& now = now_;
    now.clear();
    const int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int p = 0; p < m->getNumContacts() && !touching; ++p) touching = m->getContactPoint(p).getDistance() <= 0.0f;
        if (!touching) continue;
        const auto* ba = static_cast<const Body*>(m->getBody0()->getUserPointer());
        const auto* bb = static_cast<const Body*>(m->getBody1()->getUserPointer());
        if (!ba || !bb || !(ba->trigger || bb->trigger)) continue;
        // Colliders of one body do not meet each other.
        Rigidbody* ra = ba->owner->AttachedRigidbody();
        if (ra && ra == bb->owner->AttachedRigidbody()) continue;
        if (ba->serial > bb->serial) std::swap(ba, bb);
        now.emplace_back(Key{ba->serial, bb->serial}, Contact{ba->ref, bb->ref, false});
    }
    std::sort(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    now.erase(std::unique(now.begin(), now.end(), [](const auto& x, const auto& y) { return x.first == y.first; }), now.end());

    auto& events = events_;
    events.clear();
    for (auto& [key, k] : contacts_)
        if (Find(now, key) == now.end()) queue_.push_back(Event{Hook::Exit, k.a, k.b});
    for (auto& [key, k] : now) {
        if (auto it = Find(contacts_, key); it != contacts_.end()) {
            k.entered = it->second.entered;
            events.emplace_back(key, Hook::Stay);
        } else {
            events.emplace_back(key, Hook::Enter);
        }
    }
    contacts_.swap(now);

    // Exits first, then enters, then stays, each in pair order. A collider
    // that leaves during a callback ends its contacts: its enters and stays
    // still to come are dropped and its exits follow.
    ++dispatching_;
    FlushQueue();
    for (Hook hook : {Hook::Enter, Hook::Stay})
        for (auto& [key, h] : events) {
            if (h != hook) continue;
            auto it = Find(contacts_, key);
            if (it == contacts_.end()) continue;
            it->second.entered = true;
            const Ref<Collider> a = it->second.a, b = it->second.b;
            if (a && b) Deliver(hook, *a, *b);
            FlushQueue();
        }
    --dispatching_;
    FlushQueue();
}

void PhysicsWorld::FlushQueue() {
    // A delivery may queue more (and flush re-entrantly): take a batch at a time.
    while (!queue_.empty()) {
        std::vector<Event> q;
        q.swap(queueScratch_);
        q.clear();
        q.swap(queue_);
        for (Event& e : q)
            if (e.a && e.b) Deliver(e.hook, *e.a, *e.b);
        q.clear();
        if (queueScratch_.capacity() < q.capacity()) queueScratch_.swap(q);
    }
}

void PhysicsWorld::Deliver(Hook hook, Collider& a, Collider& b) {
    ++dispatching_;
    const Ref<Collider> ra = RefTo(&a), rb = RefTo(&b);
    DeliverTo(hook, a, b);
    if (ra && rb) DeliverTo(hook, b, a);
    --dispatching_;
}

// To every component of the collider's object, and of its body's object when
// that is another one. Like the engine the game was made for, disabled
// components hear contacts too (so that they can enable themselves).
void PhysicsWorld::DeliverTo(Hook hook, Collider& self, Collider& other) {
    const Ref<Collider> rs = RefTo(&self), ro = RefTo(&other);
    GameObject* objects[2] = {&self.GetGameObject(), nullptr};
    if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetGameObject() != objects[0]) objects[1] = &rb->GetGameObject();
    for (GameObject* obj : objects) {
        if (!obj) continue;
        const Ref<GameObject> live = RefTo(obj);
        for (std::size_t i = 0; live && i < obj->Components().size(); ++i) {
            if (!rs || !ro) return;
            Component* c = obj->Components()[i].get();
            if (c->IsDestroyed()) continue;
            try {
                switch (hook) {
                    case Hook::Enter: c->OnTriggerEnter(other); break;
                    case Hook::Stay: c->OnTriggerStay(other); break;
                    case Hook::Exit: c->OnTriggerExit(other); break;
                }
            } catch (const std::exception& e) {
                log::Error("{} on '{}' failed in a trigger callback: {}", c->TypeName(), obj->Name(), e.what());
            } catch (...) {
                log::Error("{} on '{}' failed in a trigger callback", c->TypeName(), obj->Name());
            }
        }
    }
}

// ---- ray casts ----------------------------------------------------------------

bool PhysicsWorld::CastSegment(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, btVector3& from,
                               btVector3& to) const {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0.0f) || !std::isfinite(len)) return false;
    const float dist = std::min(maxDistance, kMaxRayLength);
    from = Bt(origin);
    to = Bt(origin + direction / len * dist);
    return true;
}

RaycastHit PhysicsWorld::MakeHit(const btCollisionObject* obj, const btVector3& from, const btVector3& to,
                                 float fraction, const btVector3& normal) const {
    RaycastHit h;
    const auto* body = static_cast<const Body*>(obj->getUserPointer());
    h.point = Glm(from.lerp(to, fraction));
    h.normal = normal.length2() > 0 ? Glm(normal.normalized()) : glm::vec3(0.0f);
    h.distance = fraction * (to - from).length();
    h.collider = body->owner;
    h.gameObject = &body->owner->GetGameObject();
    h.rigidbody = body->owner->AttachedRigidbody();
    return h;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::int32_t layerMask, bool hitTriggers, RaycastHit& out) {
    btVector3 from, to;
    if (!CastSegment(origin, direction, maxDistance, from, to)) return false;
    Sync();
    ClosestRay cb(from, to, RayRules{layerMask, hitTriggers, from});
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    out = MakeHit(cb.m_collisionObject, from, to, cb.m_closestHitFraction, cb.m_hitNormalWorld);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::int32_t layerMask, bool hitTriggers) {
    std::vector<RaycastHit> out;
    btVector3 from, to;
    if (!CastSegment(origin, direction, maxDistance, from, to)) return out;
    Sync();
    AllRays cb(RayRules{layerMask, hitTriggers, from});
    world_.rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const AllRays::Hit& a, const AllRays::Hit& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return static_cast<const Body*>(a.obj->getUserPointer())->serial <
               static_cast<const Body*>(b.obj->getUserPointer())->serial;
    });
    for (const auto& h : cb.hits) out.push_back(MakeHit(h.obj, from, to, h.fraction, h.normal));
    return out;
}

}  // namespace ec
