/*
 * Gives each entry a process-wide id and keeps the loaded assets as weak references in the run's
 * state, indexed by that id. Load() looks in the slot first and fills it after a successful read,
 * so the entries themselves hold nothing that must be reset between runs.
 */
#include "catalogs/ResourceEntry.h"

#include <vector>
#include "engine/core/RunState.h"
#include "engine/scene/GameObject.h"

namespace ec::catalogs {
namespace {

// Ids count up from 0 in order of construction and are not reused, so no two entries share a slot.
std::size_t NextEntryId() {
    static std::size_t next = 0;
    return next++;
}

// The weak references of the run, by entry id.
struct LoadedAssets {
    std::vector<std::weak_ptr<const void>> held;
    std::weak_ptr<const void>& Slot(std::size_t id) {
        // Slots appear on demand: id 5 on an empty list grows it to 6, and the new ones are empty,
        // which reads as not loaded. Growing can move the list, so use a returned reference before
        // the next Slot call.
        if (id >= held.size()) held.resize(id + 1);
        return held[id];
    }
};
LoadedAssets& S() { return RunState::Get<LoadedAssets>(); }

}  // namespace

ResourceEntryBase::ResourceEntryBase(std::string name, std::string path, AssetTypeKey type)
    : name_(std::move(name)), path_(std::move(path)), type_(type), id_(NextEntryId()) {}

bool ResourceEntryBase::IsLoaded() const { return !S().Slot(id_).expired(); }

void ResourceEntryBase::Unload() { S().Slot(id_).reset(); }

std::shared_ptr<const void> ResourceEntryBase::Held() const { return S().Slot(id_).lock(); }

void ResourceEntryBase::Hold(std::shared_ptr<const void> asset) { S().Slot(id_) = asset; }

TemplateEntry::TemplateEntry(std::string name, std::string path)
    : ResourceEntryBase(std::move(name), std::move(path), AssetTypeKeyOf<ObjectTemplate>()) {}

std::shared_ptr<const ObjectTemplate> TemplateEntry::Load() {
    // The cast fits because the only asset this class puts in its slot is the template held below.
    if (auto held = Held()) return std::static_pointer_cast<const ObjectTemplate>(held);
    auto t = Resources::LoadTemplate(Path());
    if (t) Hold(t);
    return t;
}

GameObject* TemplateEntry::Instantiate(Transform* parent) {
    auto t = Load();
    return t ? &GameObject::Instantiate(*t, parent) : nullptr;
}

GameObject* TemplateEntry::Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    auto t = Load();
    return t ? &GameObject::Instantiate(*t, position, rotation, parent) : nullptr;
}

}  // namespace ec::catalogs
