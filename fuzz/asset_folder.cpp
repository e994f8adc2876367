// Asset folders as a careless designer or an attacker leaves them, as
// --check-levels and the game read them: the input lays out up to eight
// templates "Fuzz/T0".."Fuzz/T7", each a file with the input's text, a
// directory, a FIFO, a device, a symlink (to another, to itself, to a folder,
// to nothing) or missing, and a scene that includes them all under an inactive
// holder whose children wait for their build. The scene is loaded and the
// holder's children built without waking them, so that only the reading of
// files and the loader run. A hang (a FIFO opened for reading) is a timeout.
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzSupport.h"

using namespace ec;
namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 8;

// The process's own folder, made by mkdtemp and removed at its exit.
const fs::path& Root() {
    static const struct Folder {
        fs::path path;
        Folder() {
            std::string name = (fs::temp_directory_path() / "ec-fuzz-assets-XXXXXX").string();
            if (!::mkdtemp(name.data())) std::abort();
            path = name;
        }
        ~Folder() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

void Lay(const fs::path& file, unsigned kind, std::string_view text) {
    const fs::path folder = file.parent_path();
    switch (kind % 9) {
        case 0: std::ofstream(file, std::ios::binary) << text; break;
        case 1: fs::create_directories(file); break;
        case 2: ::mkfifo(file.c_str(), 0600); break;
        case 3: fs::create_symlink("/dev/zero", file); break;
        case 4: fs::create_symlink(file.filename(), file); break;  // a loop
        case 5: fs::create_symlink("T" + std::to_string(text.size() % kEntries) + ".json", file); break;
        case 6: fs::create_symlink("..", file); break;
        case 7: fs::create_symlink("missing.json", file); break;
        default: break;  // no file
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run();
    const fs::path root = Root();
    std::error_code ec;
    fs::remove_all(root / "Fuzz", ec);
    fs::create_directories(root / "Fuzz");
    fs::create_directories(root / "scenes");
    std::string scene = R"({"objects": [{"name": "Holder", "active": false, "deferChildren": true, "children": [)";
    for (int i = 0; i < kEntries; ++i)
        scene += std::string(i ? ", " : "") + R"({"template": "Fuzz/T)" + std::to_string(i) + R"(", "deferChildren": true, "active": false})";
    std::ofstream(root / "scenes" / "Fuzz Scene.json") << scene << "]}]}";

    // Entry i: one kind byte, two length bytes, then its text.
    std::string_view in = fuzz::Text(data, size);
    for (int i = 0; i < kEntries; ++i) {
        unsigned kind = 8;
        std::string_view text;
        if (in.size() >= 3) {
            kind = static_cast<unsigned char>(in[0]);
            const std::size_t n = std::min<std::size_t>(in.size() - 3, static_cast<unsigned char>(in[1]) << 8 | static_cast<unsigned char>(in[2]));
            text = in.substr(3, n);
            in.remove_prefix(3 + n);
        }
        Lay(root / "Fuzz" / ("T" + std::to_string(i) + ".json"), kind, text);
    }

    Resources::SetRoot(root);
    if (SceneManager::LoadNow(0)) {
        for (GameObject* top : TheWorld().Roots(TheWorld().ActiveScene())) SceneLoader::BuildDeferredChildren(*top);
        TheWorld().DestroyScene(TheWorld().ActiveScene());
    }
    Resources::ListFolder("Fuzz");
    TheWorld().FlushDestroyed();
    return 0;
}
