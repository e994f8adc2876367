// Data assets that point at other data assets (an upgrade at its price and
// value settings, those at their progressions). Such a field holds either the
// resource path of the other asset ("Upgrades/Speed Price") or the asset
// itself inline as an object. Each reference makes its own copy: two upgrades
// naming the same file do not share one object.
// Idle in this game: only the idle upgrades use it (docs/architecture.md, "Idle in this game").
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include "engine/core/JsonParse.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Fields.h"

namespace ec::fw {

template <class T> using AssetMaker = std::function<std::shared_ptr<T>(Fields&)>;

// Makes the asset from `sub` and rejects any key it did not read.
template <class T> std::shared_ptr<T> ReadChecked(Fields& sub, const AssetMaker<T>& make) {
    struct Maker {
        const AssetMaker<T>& make;
        std::shared_ptr<T> made;
        void Read(Fields& f) { made = make(f); }
    } maker{make, nullptr};
    sub.ReadInto(maker);
    return maker.made;
}

// Reads one reference held in `value`; `label` names the field in errors.
template <class T>
std::shared_ptr<T> ReadAssetReference(Fields& f, const nlohmann::json& value, std::string_view label, const AssetMaker<T>& make) {
    if (value.is_string()) {
        const std::string path = value.get<std::string>();
        if (!Resources::Exists(path)) f.Fail(label, "names the asset \"" + path + "\", which does not exist");
        auto doc = Resources::LoadJson(path);
        if (!doc || !doc->is_object()) f.Fail(label, "names the asset \"" + path + "\", which cannot be read");
        Fields sub(*doc, Resources::FileOf(path), StringOr(*doc, "name", path));
        sub.Ask("name");
        return ReadChecked(sub, make);
    }
    if (value.is_object()) {
        Fields sub(value, std::string(f.File()), std::string(f.Object()) + "/" + std::string(label));
        return ReadChecked(sub, make);
    }
    f.Fail(label, "should be a resource path or an object");
}

// A reference field that must be present.
template <class T> std::shared_ptr<T> ReadRequiredReference(Fields& f, std::string_view name, const AssetMaker<T>& make) {
    const nlohmann::json* it = f.Find(name);
    if (!it || (it->is_string() && it->get<std::string>().empty())) f.Fail(name, "is required");
    return ReadAssetReference<T>(f, *it, name, make);
}

// Plain assets with a Read(Fields&).
template <class T> std::shared_ptr<T> MakeAsset(Fields& f) {
    auto asset = std::make_shared<T>();
    asset->Read(f);
    return asset;
}

}  // namespace ec::fw
