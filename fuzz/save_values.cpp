// Stored save values: the input is the rows of a save file, one a line,
//   key <TAB> kind <TAB> integer|real|text|blob|null <TAB> value
// (as `sqlite3 -tabs save.db "SELECT key, kind, typeof(value), value FROM save_values"`
// prints them, so that real saves make the seeds). The rows are written to a
// save file with any kind tag and any SQLite type; the save store then opens
// it and every game key is loaded as every value type the game uses.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <sqlite3.h>
#include "framework/core/SaveManager.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/GameTypes.h"

using namespace ec;

namespace {

const char* const kKeys[] = {"LLI", "ULI", "MLD", "NTOIT", "NII", "NIOI", "AIO", "DL", "CITS", "TMP_CA", "TMP_V", "TMP_LTO"};
constexpr int kMaxRows = 32;

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t tab = line.find('\t', from);
        if (tab == std::string::npos) break;
        out.push_back(line.substr(from, tab - from));
        from = tab + 1;
    }
    out.push_back(line.substr(from));
    return out;
}

void Bind(sqlite3_stmt* put, const std::string& type, const std::string& value) {
    if (type == "integer") sqlite3_bind_int64(put, 3, std::strtoll(value.c_str(), nullptr, 10));
    else if (type == "real") sqlite3_bind_double(put, 3, std::strtod(value.c_str(), nullptr));
    else if (type == "text") sqlite3_bind_text(put, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    else if (type == "blob") sqlite3_bind_blob(put, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(put, 3);
}

void WriteRows(const std::filesystem::path& file, std::string_view text) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db, "CREATE TABLE save_values (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO save_values(key, kind, value) VALUES(?1, ?2, ?3)", -1, &put, nullptr);
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int row = 0; put && row < kMaxRows && std::getline(lines, line); ++row) {
        const auto f = Split(line);
        if (f.size() < 4) continue;
        sqlite3_bind_text(put, 1, f[0].data(), static_cast<int>(f[0].size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(put, 2, std::strtoll(f[1].c_str(), nullptr, 10));
        Bind(put, f[2], f[3]);
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run();
    // In memory-backed storage where there is one: the store syncs every commit.
    static const std::filesystem::path dir =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
        ("ec-fuzz-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WriteRows(dir / fw::SaveManager::FileName, fuzz::Text(data, size));

    fw::SaveManager::Open(dir);
    for (const char* key : kKeys) {
        (void)fw::SaveManager::Load<bool>(key, false);
        (void)fw::SaveManager::Load<std::int32_t>(key, 0);
        (void)fw::SaveManager::Load<float>(key, 0.0f);
        (void)fw::SaveManager::Load<double>(key, 0.0);
        (void)fw::SaveManager::Load<game::InstrumentType>(key, game::InstrumentType{});
        (void)fw::SaveManager::Exists(key);
    }
    fw::SaveManager::Close();
    return 0;
}
