/*
 * Finds upgrade assets on disk, keeps them in one list in the run's state, and starts them.
 * Loading narrows in steps: a plain text search picks candidate paths, the parsed document's own
 * type decides, and only then is the asset loaded as an upgrade. Starting counts the save keys of
 * the whole list first, so it has to follow loading. Lookups and the accessors work on that same
 * list.
 */
#include "framework/services/upgrades/UpgradesManager.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include "engine/core/DataFile.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/Resources.h"

namespace ec::fw {
namespace {
constexpr std::string_view kTypeName = "UpgradeSettings";

struct UpgradesState {
    std::vector<std::shared_ptr<UpgradeSettings>> upgrades;
};
UpgradesState& S() { return RunState::Get<UpgradesState>(); }

// Resource paths of every asset file that could be an upgrade, sorted. The
// text check keeps launch from parsing every file of the game.
std::vector<std::string> CandidatePaths() {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const fs::path root = Resources::Root();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // Only a "scenes" folder directly under the root is skipped (depth 0); one deeper, such as
        // "Upgrades/scenes", is still walked.
        if (it->is_directory(ec) && it.depth() == 0 && it->path().filename() == "scenes") {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // A file that cannot be read is reported when it is loaded, if it ever is.
        DataFileError readError;
        const auto text = ReadDataFile(it->path(), kMaxDataFileBytes, readError);
        // A file that merely mentions the type name passes here; LoadResources drops it by its
        // "type" value.
        if (!text || text->find(kTypeName) == std::string::npos) continue;
        fs::path rel = fs::relative(it->path(), root, ec);
        rel.replace_extension();
        // "<root>/Upgrades/Speed.json" becomes "Upgrades/Speed", with forward slashes on every
        // platform.
        out.push_back(rel.generic_string());
    }
    // Directory iteration has no specified order, so sorting is what makes the load order
    // repeatable.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

void UpgradesManager::Initialize() {
    LoadResources();
    InitializeResources();
}

void UpgradesManager::LoadResources() {
    auto& list = S().upgrades;
    // Without this a second call would append every upgrade again and trip the duplicate key
    // check.
    list.clear();
    for (const std::string& path : CandidatePaths()) {
        auto doc = Resources::LoadJson(path);
        if (!doc || !doc->is_object() || StringOr(*doc, "type", {}) != kTypeName) continue;
        if (auto upgrade = Resources::Load<UpgradeSettings>(path)) {
            upgrade->SetResourcePath(path);
            list.push_back(std::move(upgrade));
        }
    }
}

void UpgradesManager::InitializeResources() {
    std::map<std::string, int> counts;
    // Keys A, B, A give A a count of 2, and the return below leaves all three upgrades
    // uninitialized.
    for (const auto& u : S().upgrades) ++counts[u->UpgradeSaveKey()];
    for (const auto& [key, n] : counts) {
        if (n > 1) {
            log::Error("{}", DuplicateKeysMessage);
            return;
        }
    }
    for (const auto& u : S().upgrades) u->InitializeUpgrade();
}

std::vector<std::shared_ptr<UpgradeSettings>>& UpgradesManager::Upgrades() { return S().upgrades; }

void UpgradesManager::SetUpgrades(std::vector<std::shared_ptr<UpgradeSettings>> upgrades) { S().upgrades = std::move(upgrades); }

// Two full passes, so a path match anywhere in the list wins over a save key match nearer the
// front.
std::shared_ptr<UpgradeSettings> UpgradesManager::Find(std::string_view pathOrKey) {
    for (const auto& u : S().upgrades)
        if (u->ResourcePath() == pathOrKey) return u;
    for (const auto& u : S().upgrades)
        if (u->UpgradeSaveKey() == pathOrKey) return u;
    return nullptr;
}

}  // namespace ec::fw
