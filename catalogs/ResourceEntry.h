// The catalog runtime's resource entries: a name, a resource path (relative to
// the assets folder, no extension) and an asset type. Load() gives the asset:
// the first call reads it from its path; the entry then keeps only a weak
// reference and reads again once every holder has let the asset go. A missing
// asset gives one warning and no asset, and a later Load() tries again.
// Unload() forgets the asset (holders keep their copies). The weak references
// belong to the run: a new run starts with nothing loaded.
//
// The asset type is a template parameter that only needs to be complete where
// Load() is called, so a catalog can name types of layers it does not include.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/scene/Resources.h"
#include "engine/scene/ObjectTemplate.h"

namespace ec {
class GameObject;
class Transform;
}  // namespace ec

namespace ec::catalogs {

// A per-type key that works for incomplete types.
using AssetTypeKey = const void*;
template <class T> AssetTypeKey AssetTypeKeyOf() {
    static const char key = 0;
    return &key;
}

class ResourceEntryBase {
public:
    ResourceEntryBase(std::string name, std::string path, AssetTypeKey type);
    virtual ~ResourceEntryBase() = default;
    ResourceEntryBase(const ResourceEntryBase&) = delete;
    ResourceEntryBase& operator=(const ResourceEntryBase&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    AssetTypeKey AssetType() const { return type_; }
    template <class T> bool HoldsType() const { return type_ == AssetTypeKeyOf<std::remove_const_t<T>>(); }

    bool IsLoaded() const;
    void Unload();

protected:
    std::shared_ptr<const void> Held() const;
    void Hold(std::shared_ptr<const void> asset);

private:
    std::string name_;
    std::string path_;
    AssetTypeKey type_;
    std::size_t id_;  // slot of the run's weak reference
};

template <class T> class ResourceEntry : public ResourceEntryBase {
public:
    ResourceEntry(std::string name, std::string path)
        : ResourceEntryBase(std::move(name), std::move(path), AssetTypeKeyOf<T>()) {}

    std::shared_ptr<const T> Load() {
        if (auto held = Held()) return std::static_pointer_cast<const T>(held);
        std::shared_ptr<const T> asset = Resources::Load<T>(Path());
        if (asset) Hold(asset);
        return asset;
    }
};

// A template object, with the operations that copy it into the active scene.
class TemplateEntry : public ResourceEntryBase {
public:
    TemplateEntry(std::string name, std::string path);

    std::shared_ptr<const ObjectTemplate> Load();
    // Null (after the load's warning) when the template is missing.
    GameObject* Instantiate(Transform* parent = nullptr);
    GameObject* Instantiate(const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr);
};

// The entry class a typed list holds for assets of type T.
template <class T>
using EntryOf = std::conditional_t<std::is_same_v<std::remove_const_t<T>, ObjectTemplate>, TemplateEntry,
                                   ResourceEntry<std::remove_const_t<T>>>;

}  // namespace ec::catalogs
