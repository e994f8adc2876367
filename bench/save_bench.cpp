// Cost of the save facade over the real SQLite file: a Save as the game sees
// it (enqueue only; the queue is drained outside the timing every 256 saves),
// the sustained cost of a Save including its share of the batched commit, and
// a Load (answered from the table read at open), also while another program
// holds the file's write lock. Targets: Save < 5 us, Load < 100 us (median),
// and no Load near a frame (16.7 ms) while the file is locked.
#include <cstdlib>
#include <filesystem>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>
#include <vector>
#include <string>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include "engine/core/RunState.h"
#include "framework/core/SaveManager.h"
#include "game/core/SaveKeys.h"

namespace ec::bench {
namespace {

// A data folder of its own for one benchmark run, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ec-save-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        RunState::Reset();
        fw::SaveManager::Open(path);
    }
    ~BenchFolder() {
        fw::SaveManager::Close();
        RunState::Reset();
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

void BM_SaveManagerSave(benchmark::State& state) {
    BenchFolder folder;
    std::int32_t i = 0;
    for (auto _ : state) {
        fw::SaveManager::Save<std::int32_t>(game::SaveKeys::LoadLevelIndex, ++i);
        if ((i & 255) == 0) {
            state.PauseTiming();
            fw::SaveManager::Flush();
            state.ResumeTiming();
        }
    }
    fw::SaveManager::Flush();
}
BENCHMARK(BM_SaveManagerSave)->Repetitions(5);

void BM_SaveManagerSaveSustained(benchmark::State& state) {
    BenchFolder folder;
    std::int32_t i = 0;
    for (auto _ : state) {
        fw::SaveManager::Save<std::int32_t>(game::SaveKeys::LoadLevelIndex, ++i);
        if ((i & 63) == 0) fw::SaveManager::Flush();  // its share of the fsync'd commit
    }
    fw::SaveManager::Flush();
}
BENCHMARK(BM_SaveManagerSaveSustained)->Repetitions(5);

void BM_SaveManagerLoad(benchmark::State& state) {
    BenchFolder folder;
    fw::SaveManager::Save<std::int32_t>(game::SaveKeys::UILevelIndex, 7);
    fw::SaveManager::Flush();
    for (auto _ : state) benchmark::DoNotOptimize(fw::SaveManager::Load<std::int32_t>(game::SaveKeys::UILevelIndex, 1));
}
BENCHMARK(BM_SaveManagerLoad)->Repetitions(5);

// A Save then a Load of the same key, while another connection holds the
// write lock: the writes queue up behind it, the reads never wait.
void BM_SaveManagerSaveAndLoadWhileLocked(benchmark::State& state) {
    BenchFolder folder;
    fw::SaveManager::Save<std::int32_t>(game::SaveKeys::UILevelIndex, 7);
    fw::SaveManager::Flush();
    sqlite3* other = nullptr;
    sqlite3_open((folder.path / fw::SaveManager::FileName).c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    std::int32_t i = 0;
    for (auto _ : state) {
        fw::SaveManager::Save<std::int32_t>(game::SaveKeys::UILevelIndex, ++i);
        benchmark::DoNotOptimize(fw::SaveManager::Load<std::int32_t>(game::SaveKeys::UILevelIndex, 1));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    fw::SaveManager::Flush();
}
BENCHMARK(BM_SaveManagerSaveAndLoadWhileLocked)->Repetitions(5);

// The floors. A save as the game sees it is a key and a value handed to the
// writer: here a locked push onto a plain queue and a wake of its writer. A load is a look-up in the
// values held in memory: here a sorted map. The sustained save is SQLite on
// its own: the same upsert, prepared, the same journal and sync settings, a
// transaction every 64.
void BM_SaveFloorEnqueue(benchmark::State& state) {
    std::mutex lock;
    std::condition_variable wake;
    std::vector<std::pair<std::string, std::int32_t>> queue;
    queue.reserve(256);
    std::int32_t i = 0;
    for (auto _ : state) {
        {
            const std::lock_guard<std::mutex> held(lock);
            queue.emplace_back(game::SaveKeys::LoadLevelIndex, ++i);
        }
        wake.notify_one();
        if ((i & 255) == 0) {
            state.PauseTiming();
            queue.clear();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(queue.data());
}
BENCHMARK(BM_SaveFloorEnqueue)->Repetitions(5);

void BM_SaveFloorLookup(benchmark::State& state) {
    std::map<std::string, std::int32_t, std::less<>> values{{std::string(game::SaveKeys::UILevelIndex), 7}};
    for (int k = 0; k < 40; ++k) values.emplace("key" + std::to_string(k), k);
    for (auto _ : state) {
        const auto at = values.find(game::SaveKeys::UILevelIndex);
        benchmark::DoNotOptimize(at == values.end() ? 1 : at->second);
    }
}
BENCHMARK(BM_SaveFloorLookup)->Repetitions(5);

void BM_SqliteUpsertSustained(benchmark::State& state) {
    BenchFolder folder;
    fw::SaveManager::Close();
    sqlite3* db = nullptr;
    sqlite3_open((folder.path / "floor.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE v(key TEXT PRIMARY KEY, kind INTEGER, value BLOB)", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO v(key, kind, value) VALUES(?1, ?2, ?3)", -1, &put, nullptr);
    std::int32_t i = 0;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(put, 1, "LLI", 3, SQLITE_STATIC);
        sqlite3_bind_int(put, 2, 1);
        sqlite3_bind_int(put, 3, ++i);
        sqlite3_step(put);
        sqlite3_reset(put);
        if ((i & 63) == 0) sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(put);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteUpsertSustained)->Repetitions(5);

}  // namespace
}  // namespace ec::bench
