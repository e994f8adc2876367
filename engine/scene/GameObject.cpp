/*
 * Ties a scene object to its Transform, its components and the data it was read from. Questions
 * about parents and children go to the Transform, while creation, destruction and activation go
 * through TheWorld() and copies through SceneLoader. Whether an object is active depends on its
 * ancestors too, so that answer is worked out on demand and cached.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace ec {

// The Transform exists from construction on, which is why the methods here use transform_ without
// a null test.
GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(std::make_unique<Transform>(*this)) {}

GameObject::~GameObject() { NoteEnding(); }

bool GameObject::ActiveInHierarchy() const {
    // The cached answer holds while the stamp equals hierarchyChanges_. Otherwise the walk starts
    // at this object's own Transform, and one inactive ancestor is enough for false.
    if (activeAt_ == hierarchyChanges_) return activeInHierarchy_;
    activeAt_ = hierarchyChanges_;
    activeInHierarchy_ = true;
    for (const Transform* t = transform_.get(); t; t = t->Parent())
        if (!t->GetGameObject().activeSelf_) {
            activeInHierarchy_ = false;
            break;
        }
    return activeInHierarchy_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // The flag has to change before the refresh, because ActiveInHierarchy reads it.
    activeSelf_ = active;
    NoteHierarchyChange();
    TheWorld().RefreshActivation(*this);
}

int GameObject::SceneHandle() const { return scene_; }

ObjectTemplate GameObject::Source() const { return ObjectTemplate(sourceDoc_, sourceNode_, sourceFile_); }

// The document and file name are shared, but the node is a plain pointer that must stay valid for
// as long as Source may hand it out.
void GameObject::SetSource(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* node,
                           std::shared_ptr<const std::string> file) {
    sourceDoc_ = std::move(doc);
    sourceNode_ = node;
    sourceFile_ = std::move(file);
}

void GameObject::DeferChildren(std::unique_ptr<DeferredChildren> d) { deferred_ = std::move(d); }
// Hands over ownership and leaves deferred_ null, so a second call returns null.
std::unique_ptr<DeferredChildren> GameObject::TakeDeferredChildren() { return std::move(deferred_); }

Component& GameObject::Attach(std::unique_ptr<Component> c, bool deferAwake) {
    // Taken before the move empties `c`. It stays valid when components_ grows, since the vector
    // moves the pointers and not the components. The owner is set before Register sees the
    // component.
    Component& ref = *c;
    c->owner_ = this;
    components_.push_back(std::move(c));
    TheWorld().Register(*this, ref, deferAwake);
    return ref;
}

std::size_t GameObject::ChildCount() const { return transform_->ChildCount(); }
GameObject& GameObject::Child(std::size_t i) const { return transform_->Children()[i]->GetGameObject(); }
const GameObject* GameObject::ParentObject() const {
    const Transform* p = transform_->Parent();
    return p ? &p->GetGameObject() : nullptr;
}

// A new parent passes on its scene; an object moved to the top level keeps the one it had.
void GameObject::OnParentChanged() {
    if (Transform* p = transform_->Parent()) scene_ = p->GetGameObject().scene_;
    TheWorld().RefreshActivation(*this);
}

GameObject& GameObject::Create(std::string name, Transform* parent) { return TheWorld().CreateObject(std::move(name), parent); }

GameObject& GameObject::Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
    return SceneLoader::Instantiate(tmpl, parent, nullptr, nullptr);
}

GameObject& GameObject::Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                    Transform* parent) {
    return SceneLoader::Instantiate(tmpl, parent, &position, &rotation);
}

// Builds the copy from the source data alone, so changes made to the original since it was loaded
// are not carried over.
GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
    if (!original.HasSource()) throw std::logic_error("object '" + original.name_ + "' was not read from a data file and cannot be copied");
    GameObject& copy = SceneLoader::Instantiate(original.Source(), parent, nullptr, nullptr);
    return copy;
}

void GameObject::Destroy(GameObject& obj) { TheWorld().RequestDestroy(obj); }

// A request on an ancestor counts as well, because the walk covers the whole parent chain.
bool GameObject::IsDestroyRequested() const {
    for (const Transform* t = transform_.get(); t; t = t->Parent())
        if (t->GetGameObject().destroyed_ || t->GetGameObject().destroyRequested_) return true;
    return false;
}
void GameObject::Destroy(Component& c) { TheWorld().RequestDestroy(c); }
void GameObject::DontDestroyOnLoad(GameObject& obj) { TheWorld().MakePersistent(obj); }

GameObject* GameObject::Find(std::string_view name) {
    // Scans the objects in order and returns the first match. Inactive objects are skipped,
    // including those under an inactive parent.
    for (auto& o : TheWorld().Objects())
        if (!o->destroyed_ && o->name_ == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : TheWorld().Objects())
        if (!o->destroyed_ && o->tag_ == tag && o->ActiveInHierarchy()) out.push_back(o.get());
    return out;
}

}  // namespace ec
