#include "framework/pooling/PoolingManager.h"

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include "engine/core/RunState.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "framework/core/FenworkResourcesPaths.h"
#include "framework/pooling/PoolingSettings.h"

namespace ec::fw {
namespace {

// One template's copies, with the data the copies are made from: the
// template's tree with its root marked inactive.
struct TemplatePool {
    // Keeps the keyed data alive, so that its address never names another template.
    std::shared_ptr<const nlohmann::json> keyDocument;
    std::shared_ptr<const ObjectTemplate> inactiveTemplate;
    std::vector<PooledObject> objects;
};

// A template's inactive data, kept for the run: every scene load rebuilds the
// pool from the same data, and copies made from one tree reuse its merges.
struct InactiveTemplate {
    std::shared_ptr<const nlohmann::json> keyDocument;
    std::shared_ptr<const ObjectTemplate> inactiveTemplate;
};

struct PoolingState {
    Ref<GameObject> pooledObjectsParent;
    std::map<const nlohmann::json*, TemplatePool> pool;
    std::map<const nlohmann::json*, InactiveTemplate> inactive;
    std::vector<PooledObjectSettings> objectsToPool;
    bool skipFirstTime = true;
    bool settingsRead = false;
};
PoolingState& S() { return RunState::Get<PoolingState>(); }

TemplatePool& PoolFor(const ObjectTemplate& tmpl) {
    auto& pool = S().pool;
    auto it = pool.find(&tmpl.Json());
    if (it != pool.end()) return it->second;
    InactiveTemplate& data = S().inactive[&tmpl.Json()];
    if (!data.inactiveTemplate || data.keyDocument != tmpl.Document()) {
        data.keyDocument = tmpl.Document();
        auto doc = std::make_shared<nlohmann::json>(tmpl.Json());
        (*doc)["active"] = false;
        data.inactiveTemplate = std::make_shared<const ObjectTemplate>(doc, doc.get(), tmpl.SharedFile());
    }
    TemplatePool entry;
    entry.keyDocument = data.keyDocument;
    entry.inactiveTemplate = data.inactiveTemplate;
    return pool.emplace(&tmpl.Json(), std::move(entry)).first->second;
}

Transform& Container() {
    auto& s = S();
    // Only a request made between a scene's unload and the pool's rebuild
    // finds no container; it gets one in the active scene.
    if (!s.pooledObjectsParent) s.pooledObjectsParent = RefTo(&GameObject::Create(PoolingManager::kContainerName));
    return s.pooledObjectsParent->GetTransform();
}

}  // namespace

void PoolingManager::Initialize() {
    InitializePool();
    SceneManager::SceneLoaded().Add(Callable<void(const SceneInfo&)>::From<&PoolingManager::ResetPool>());
}

void PoolingManager::InitializePool() {
    auto& s = S();
    // Settings are read once per run; a missing or bad asset warns once, not at every scene.
    if (!s.settingsRead) {
        auto settings = Resources::Load<PoolingSettings>(FenworkResourcesPaths::PoolingSettings);
        if (settings) s.objectsToPool = settings->objectsToPool;
        s.settingsRead = true;
    }
    // The previous container normally went with its scene; one left over
    // would keep copies no request can reach.
    if (GameObject* old = s.pooledObjectsParent.Get()) GameObject::Destroy(*old);
    s.pooledObjectsParent = RefTo(&GameObject::Create(kContainerName));
    s.pool.clear();
    for (const auto& entry : s.objectsToPool) {
        if (!entry.objectToPool) continue;
        PoolFor(*entry.objectToPool);
        for (int i = 0; i < entry.minimumPooledAmount; ++i) AddObjectToPool(*entry.objectToPool);
    }
}

void PoolingManager::ResetPool(const SceneInfo&) {
    auto& s = S();
    if (s.skipFirstTime) {
        s.skipFirstTime = false;
        return;
    }
    InitializePool();
}

GameObject& PoolingManager::AddObjectToPool(const ObjectTemplate& tmpl) {
    TemplatePool& p = PoolFor(tmpl);
    GameObject& copy = GameObject::Instantiate(*p.inactiveTemplate, &Container());
    p.objects.emplace_back(copy);
    return copy;
}

GameObject& PoolingManager::GetPooledObject(const ObjectTemplate& tmpl) {
    auto& objects = PoolFor(tmpl).objects;
    // Copies destroyed by someone else are dropped, never handed out, also
    // when they go only at the end of this frame.
    std::erase_if(objects, [](const PooledObject& e) {
        const GameObject* o = e.PooledInstance();
        return !o || o->IsDestroyRequested();
    });
    const long long frame = Time::FrameCount();
    for (PooledObject& e : objects) {
        GameObject& copy = *e.PooledInstance();
        if (copy.ActiveInHierarchy()) continue;
        if (e.AvailableFrame == PooledObject::kHandedOut) {
            e.AvailableFrame = frame + 1;
            continue;
        }
        if (e.AvailableFrame < frame) {
            e.AvailableFrame = PooledObject::kHandedOut;
            return copy;
        }
    }
    return AddObjectToPool(tmpl);
}

GameObject& PoolingManager::GetPooledObject(const GameObject& original) {
    if (!original.HasSource())
        throw std::logic_error("object '" + original.Name() + "' was not read from a data file and cannot be pooled");
    return GetPooledObject(original.Source());
}

Transform* PoolingManager::PoolContainer() {
    GameObject* c = S().pooledObjectsParent.Get();
    return c ? &c->GetTransform() : nullptr;
}

const std::vector<PooledObject>& PoolingManager::PooledObjects(const ObjectTemplate& tmpl) {
    static const std::vector<PooledObject> none;
    auto it = S().pool.find(&tmpl.Json());
    return it == S().pool.end() ? none : it->second.objects;
}

}  // namespace ec::fw
