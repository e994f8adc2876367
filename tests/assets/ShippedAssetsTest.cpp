// Every shipped data file reads cleanly under the strict field check, and a
// misspelling of any key in any of them is reported with the right name as the
// suggestion: each key of each file is misspelt in turn, the file loaded by the
// loader the game uses for it, and the error checked.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "engine/anim/AnimatorController.h"
#include "engine/main/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "framework/flow/GameFadeSettings.h"
#include "framework/pooling/PoolingSettings.h"
#include "framework/services/advertising/AdvertisingSettings.h"
#include "framework/services/creative/ScreenshotSettings.h"
#include "framework/services/currency/GameCurrencySettings.h"
#include "framework/services/offline/OfflineSettings.h"
#include "framework/services/ranking/RankSettings.h"
#include "framework/services/social/SocialSettings.h"
#include "framework/services/storereview/StoreReviewSettings.h"
#include "game/presentation/GameSoundsSettings.h"
#include "game/progression/InstrumentEarElementTargetsData.h"
#include "platform/analytics/FacebookSdk.h"
#include "platform/upload/UploadSettings.h"

namespace ec {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Loads one asset as the game does; returns the error met, or "".
using Loader = std::function<std::string(const std::string& path)>;

// Gives the message of the last error line in the trace, or "" if there is none. It sees only
// captured lines, so capture must be on, and each loader clears the trace first so that an earlier
// asset's error is not taken for its own.
std::string LastError() {
    std::string last;
    for (const auto& l : trace::Captured())
        if (l.value("kind", "") == "log" && l.value("level", "") == "error") last = l.value("message", "");
    return last;
}

// Makes a loader for one settings type. The template argument decides which fields the file is
// checked against, so a path paired with the wrong type in the table below would have its keys
// judged by another type's fields.
template <class T> Loader Settings() {
    return [](const std::string& path) {
        trace::ClearCaptured();
        return Resources::Load<T>(path) ? std::string() : LastError();
    };
}

// Settings assets by resource path; everything else is a scene or a template object.
const std::map<std::string, Loader>& SettingsLoaders() {
    // Keys are paths below the assets folder without ".json", exactly as AssetsUnder builds them.
    // A settings file left out of the table falls through to LoadTemplate.
    static const std::map<std::string, Loader> table = {
        {"Advertising System/Ad Units Settings", Settings<fw::AdUnitsSettings>()},
        {"Analytics/Upload Settings", Settings<platform::UploadSettings>()},
        {"Advertising System/Settings", Settings<fw::AdvertisingSettings>()},
        {"Audio/Game Sounds Settings", Settings<game::GameSoundsSettings>()},
        {"Creative System/Screenshots Settings/iPad", Settings<fw::ScreenshotSettings>()},
        {"Creative System/Screenshots Settings/iPhone", Settings<fw::ScreenshotSettings>()},
        {"Creative System/Screenshots Settings/iPhone X", Settings<fw::ScreenshotSettings>()},
        {"Facebook/Settings", Settings<platform::FacebookSettings>()},
        {"Game Currency System/Settings", Settings<fw::GameCurrencySettings>()},
        {"Game Fade System/Settings", Settings<fw::GameFadeSettings>()},
        {"InstrumentEarElementTargetsData", Settings<game::InstrumentEarElementTargetsData>()},
        {"Offline System/Settings", Settings<fw::OfflineSettings>()},
        {"Pooling System/Settings", Settings<fw::PoolingSettings>()},
        {"Ranking System/Default Rank", Settings<fw::RankSettings>()},
        {"Room/Patient Animator", Settings<AnimatorController>()},
        {"Social System/Settings", Settings<fw::SocialSettings>()},
        {"Store Review System/Settings", Settings<fw::StoreReviewSettings>()},
    };
    return table;
}

std::string LoadScene(const std::string& path) {
    trace::ClearCaptured();
    const std::string name = path.substr(path.find('/') + 1);
    // The index is the scene's place in the list SetUp gives the engine: "scenes/Room Scene" is
    // cut to "Room Scene" and loads 0, and every other name loads 1. A third scene would need a
    // case here and an entry there.
    const int index = name == "Room Scene" ? 0 : 1;
    if (SceneManager::LoadNow(index)) return "";
    return LastError();
}

// An error can come at two points: a failed load gives null and its message is read from the log,
// while one met as the object is built arrives as a thrown DataError.
std::string LoadTemplate(const std::string& path) {
    trace::ClearCaptured();
    auto tmpl = Resources::LoadTemplate(path);
    if (!tmpl) return LastError();
    try {
        GameObject& o = GameObject::Instantiate(*tmpl);
        // Destroyed straight away, so that instances do not pile up in the world over the many
        // loads of one test.
        TheWorld().RequestDestroy(o);
        TheWorld().FlushDestroyed();
    } catch (const DataError& e) {
        return e.what();
    }
    return "";
}

struct Asset {
    std::string path;  // resource path
    Loader load;
};

std::vector<Asset> AssetsUnder(const fs::path& root) {
    std::vector<Asset> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        // For example, "Ear Levels/Level 01.json" under the root becomes "Ear Levels/Level 01".
        // The generic form keeps forward slashes, which the "scenes/" test and the table's keys
        // rely on.
        std::string path = fs::relative(e.path(), root).replace_extension().generic_string();
        if (path.starts_with("scenes/")) out.push_back({path, &LoadScene});
        else if (auto it = SettingsLoaders().find(path); it != SettingsLoaders().end()) out.push_back({path, it->second});
        else out.push_back({path, &LoadTemplate});
    }
    // Directory iteration has no set order; sorting makes each run load the assets, and list
    // failures, in the same one.
    std::sort(out.begin(), out.end(), [](const Asset& a, const Asset& b) { return a.path < b.path; });
    return out;
}

// A typo of `key` that a person would make: two letters swapped, one dropped,
// or the first letter's case flipped.
std::string Misspell(const std::string& key) {
    std::string k = key;
    // "position" becomes "poistion"; "name", too short to swap, loses its middle letter and
    // becomes "nae"; "x" becomes "X". A longer key whose third and fourth letters are equal also
    // drops a letter, as swapping them would change nothing. The key must not be empty.
    if (k.size() >= 5 && k[2] != k[3]) std::swap(k[2], k[3]);
    else if (k.size() >= 3) k.erase(k.size() / 2, 1);
    else k[0] = std::isupper(static_cast<unsigned char>(k[0])) ? static_cast<char>(std::tolower(k[0])) : static_cast<char>(std::toupper(k[0]));
    return k;
}

// Every object holding a given key, first occurrence of each key name.
void FirstKeys(json& j, std::map<std::string, json*>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // emplace leaves an entry already there, so the first holder met going depth first
            // wins. The pointers lead into j itself and hold only while that document lives and
            // its objects stay in place.
            out.emplace(it.key(), &j);
            FirstKeys(*it, out);
        }
    } else if (j.is_array()) {
        for (auto& v : j) FirstKeys(v, out);
    }
}

// Works on a private copy of the assets, since the misspelling test rewrites the files it loads.
class ShippedAssets : public ::testing::Test {
protected:
    void SetUp() override {
        log::ResetCounts();
        trace::ClearCaptured();
        trace::Capture(true);
        // The process id keeps test processes running side by side out of each other's folder.
        root = fs::temp_directory_path() / ("ec-shipped-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(EC_ASSETS_DIR, root, fs::copy_options::recursive);
        engine = std::make_unique<Engine>(EngineConfig{{"Room Scene", "Ear Scene"}});
        Resources::SetRoot(root);
    }
    void TearDown() override {
        // The engine goes first, while the folder it was loading from still exists.
        engine.reset();
        trace::Capture(false);
        trace::ClearCaptured();
        fs::remove_all(root);
    }
    // Undoes the cut made in AssetsUnder. The suffix is appended, not swapped in, so a dot inside
    // a name survives.
    fs::path FileOf(const std::string& path) const { return root / (path + ".json"); }

    fs::path root;
    std::unique_ptr<Engine> engine;
};

TEST_F(ShippedAssets, EveryFileReadsWithoutAnError) {
    for (const Asset& a : AssetsUnder(root)) EXPECT_EQ(a.load(a.path), "") << a.path;
}

TEST_F(ShippedAssets, EveryMisspeltKeyIsReportedWithTheRealName) {
    const std::set<std::string> loaderOwn = {"type"};  // a component's type: an unknown type is its own error
    int checked = 0;
    for (const Asset& a : AssetsUnder(root)) {
        std::ifstream in(FileOf(a.path));
        const json original = json::parse(in, nullptr, true, true);
        in.close();
        // Used only to list the key names; the edits are made on a fresh copy for each key, so one
        // misspelling never carries over into the next.
        json scratch = original;
        std::map<std::string, json*> keys;
        FirstKeys(scratch, keys);
        for (const auto& [key, holder] : keys) {
            if (loaderOwn.contains(key)) continue;
            const std::string typo = Misspell(key);
            json doc = original;
            // The pointers in keys lead into scratch, so the holder is looked up again in doc. The
            // same walk over equal content finds the same object.
            std::map<std::string, json*> inDoc;
            FirstKeys(doc, inDoc);
            json& obj = *inDoc.at(key);
            // The value moves unchanged to the new name, leaving the name as the only thing wrong.
            obj[typo] = obj[key];
            obj.erase(key);
            // The temporary stream closes at the end of this statement, so the whole file is on
            // disk before the load.
            std::ofstream(FileOf(a.path)) << doc.dump(1);
            // Without this, the load could be answered from the cache and never read the misspelt
            // file.
            Resources::ClearCache();
            const std::string error = a.load(a.path);
            EXPECT_NE(error.find(typo + "' is not"), std::string::npos) << a.path << ": " << key << " -> " << typo << ": " << error;
            EXPECT_NE(error.find("did you mean '" + key + "'?"), std::string::npos)
                << a.path << ": " << key << " -> " << typo << ": " << error;
            EXPECT_NE(error.find(a.path + ".json"), std::string::npos) << error;
            ++checked;
        }
        // Puts the content back before the next asset: templates can name other templates, and a
        // file left misspelt could fail those that use it.
        std::ofstream(FileOf(a.path)) << original.dump(1);
        Resources::ClearCache();
    }
    // Guards against passing with nothing tested, as an empty assets folder would run no check
    // above.
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace ec
