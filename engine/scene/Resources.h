// Loading assets by resource path ("Game Fade System/Settings") from the
// assets folder: settings assets and template objects are JSON files at
// <assets>/<path>.json. A missing asset gives no asset and one warning; a
// malformed file or a field of the wrong type gives no asset and one error
// naming the file and the field. A path leading outside the assets folder
// (absolute, or through "..") is one error and no asset. Documents are cached
// for the run.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json_fwd.hpp>

namespace ec {

class Fields;
class ObjectTemplate;

class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The parsed document, or null: a warning each time it is missing, one
    // error in the run when it is malformed (until it is given again or the
    // cache is cleared).
    static std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);
    static bool Exists(std::string_view path);
    static std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view path);

    // A settings asset: a default-made T with the file's fields read into it.
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        auto doc = LoadJson(path);
        if (!doc) return nullptr;
        return ReadAs<T>(*doc, FileOf(path));
    }
    // Every asset of type T directly inside a folder, in file-name order.
    template <class T> static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (const std::string& p : ListFolder(folder))
            if (auto a = Load<T>(p)) out.push_back(std::move(a));
        return out;
    }
    // Resource paths (without extension) of the JSON files in a folder, sorted.
    static std::vector<std::string> ListFolder(std::string_view folder);
    static std::string FileOf(std::string_view path);
    // A resource path names a file inside the assets folder: relative, and
    // with no ".." part. Any other is refused wherever a path is resolved.
    static bool InsideAssets(std::string_view path);
    static void ClearCache();
    // This run reads `doc` for `path` from now on (an edited level, before or
    // after it is saved); templates made from the old document are dropped.
    static void Replace(std::string_view path, std::shared_ptr<const nlohmann::json> doc);

    template <class T> static std::shared_ptr<T> ReadAs(const nlohmann::json& doc, const std::string& file) {
        auto asset = std::make_shared<T>();
        if (!ReadAsset(doc, file, asset.get(), [](void* a, Fields& f) { static_cast<T*>(a)->Read(f); })) return nullptr;
        return asset;
    }

private:
    // Reads a settings asset's fields through `read` (the asset's own Read), as
    // Fields::ReadInto does; a data error is logged and gives false. Out of
    // line, so that a header that loads assets needs no Fields.
    static bool ReadAsset(const nlohmann::json& doc, const std::string& file, void* asset, void (*read)(void*, Fields&));
};

}  // namespace ec
