/*
 * Turns resource paths into parsed documents, template objects and settings assets, keeping
 * documents and templates in two maps that live in the run's state. Template loads go through
 * LoadJson, so a template shares the cached document instead of parsing the file again. Both maps
 * are keyed by resource path, not by file, so a new root has to empty them and a replaced document
 * has to drop the template made from the old one.
 */
#include "engine/scene/Resources.h"

#include <algorithm>
#include <map>
#include "engine/core/DataFile.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/Fields.h"
#include "engine/scene/ObjectTemplate.h"

namespace ec {
namespace {
struct ResourceState {
    std::filesystem::path root = EC_ASSETS_DIR;
    // A null document marks a path already refused: later asks get null with no second error.
    // std::less<> allows look-ups by string_view without making a string.
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> docs;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>, std::less<>> templates;
};
ResourceState& S() { return RunState::Get<ResourceState>(); }

// An asset behind its type-erased Read, for Fields::ReadInto.
struct ErasedAsset {
    void* asset;
    void (*read)(void*, Fields&);
    void Read(Fields& f) { read(asset, f); }
};
}  // namespace

// Only a DataError becomes a logged false; any other exception reaches the caller. The asset may
// be partly filled by then, so ReadAs drops it.
bool Resources::ReadAsset(const nlohmann::json& doc, const std::string& file, void* asset, void (*read)(void*, Fields&)) {
    try {
        if (!doc.is_object()) throw DataError(file + ": should hold a JSON object");
        Fields f(doc, file, StringOr(doc, "name", "settings"));
        f.Ask("name");  // the asset's own name, shown in messages
        ErasedAsset erased{asset, read};
        f.ReadInto(erased);
    } catch (const DataError& e) {
        log::Error("{}", e.what());
        return false;
    }
    return true;
}

void Resources::SetRoot(std::filesystem::path root) {
    S().root = std::move(root);
    ClearCache();
}

const std::filesystem::path& Resources::Root() { return S().root; }

// The extension is appended as text, so dots in a name survive: "Level 1.5" becomes "Level
// 1.5.json". The path is not checked here.
std::string Resources::FileOf(std::string_view path) { return (S().root / (std::string(path) + ".json")).string(); }

bool Resources::InsideAssets(std::string_view path) {
    const std::filesystem::path p{std::string(path)};
    if (p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole parts: "a..b/c" passes, while "a/../b" is refused even though it would stay
    // inside.
    return std::none_of(p.begin(), p.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

bool Resources::Exists(std::string_view path) {
    if (!InsideAssets(path)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(FileOf(path), ec);
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
    auto& s = S();
    if (auto it = s.docs.find(path); it != s.docs.end()) return it->second;
    const std::string file = FileOf(path);
    // An unreadable or malformed file is remembered, so that it is reported once a
    // run however often it is asked for (the launch's preparation of a scene, then its load).
    const auto refuse = [&](const std::string& why) {
        log::Error("{}: {}", file, why);
        s.docs.emplace(std::string(path), nullptr);
        return nullptr;
    };
    if (!InsideAssets(path)) {
        log::Error("'{}': a resource path should lead inside the assets folder ({})", path, s.root.string());
        s.docs.emplace(std::string(path), nullptr);
        return nullptr;
    }
    DataFileError readError;
    const auto text = ReadDataFile(file, kMaxDataFileBytes, readError);
    if (!text) {
        // A missing file is not remembered, so one that appears later in the run is found at the
        // next ask.
        if (!readError.missing) return refuse(readError.why);
        log::Warn("asset '{}' not found ({})", path, file);
        return nullptr;
    }
    std::string why;
    auto parsed = ParseJson(*text, why, true);
    if (!parsed) return refuse(why);
    auto doc = std::make_shared<const nlohmann::json>(std::move(*parsed));
    s.docs.emplace(std::string(path), doc);
    return doc;
}

void Resources::Replace(std::string_view path, std::shared_ptr<const nlohmann::json> doc) {
    auto& s = S();
    s.docs.insert_or_assign(std::string(path), std::move(doc));
    // Code still holding the old template keeps the old document alive through it.
    if (auto it = s.templates.find(path); it != s.templates.end()) s.templates.erase(it);
}

std::shared_ptr<const ObjectTemplate> Resources::LoadTemplate(std::string_view path) {
    auto& s = S();
    if (auto it = s.templates.find(path); it != s.templates.end()) return it->second;
    auto doc = LoadJson(path);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        log::Error("{}: a template object should be a JSON object", FileOf(path));
        return nullptr;
    }
    // The node points into the document, which the template co-owns, so it stays valid after the
    // cache is cleared.
    auto t = std::make_shared<const ObjectTemplate>(doc, doc.get(), FileOf(path));
    s.templates.emplace(std::string(path), t);
    return t;
}

std::vector<std::string> Resources::ListFolder(std::string_view folder) {
    std::vector<std::string> out;
    if (!InsideAssets(folder)) return out;
    const auto dir = S().root / std::string(folder);
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. "Levels" holding B.json and A.json gives "Levels/A", "Levels/B" once sorted.
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".json")
            out.push_back(std::string(folder) + "/" + e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

void Resources::ClearCache() {
    S().docs.clear();
    S().templates.clear();
}

}  // namespace ec
