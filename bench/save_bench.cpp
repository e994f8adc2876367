// Cost of the save facade over the real SQLite file: a Save as the game sees
// it (enqueue only; the queue is drained outside the timing every 256 saves),
// the sustained cost of a Save including its share of the batched commit, and
// a Load (answered from the table read at open), also while another program
// holds the file's write lock. Targets: Save < 5 us, Load < 100 us (median),
// and no Load near a frame (16.7 ms) while the file is locked.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include "engine/core/RunState.h"
#include "framework/core/SaveKeys.h"
#include "framework/core/SaveManager.h"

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
        fw::SaveManager::Save<std::int32_t>(fw::SaveKeys::LoadLevelIndex, ++i);
        if ((i & 255) == 0) {
            state.PauseTiming();
            fw::SaveManager::Flush();
            state.ResumeTiming();
        }
    }
    fw::SaveManager::Flush();
}
BENCHMARK(BM_SaveManagerSave)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveManagerSaveSustained(benchmark::State& state) {
    BenchFolder folder;
    std::int32_t i = 0;
    for (auto _ : state) {
        fw::SaveManager::Save<std::int32_t>(fw::SaveKeys::LoadLevelIndex, ++i);
        if ((i & 63) == 0) fw::SaveManager::Flush();  // its share of the fsync'd commit
    }
    fw::SaveManager::Flush();
}
BENCHMARK(BM_SaveManagerSaveSustained)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveManagerLoad(benchmark::State& state) {
    BenchFolder folder;
    fw::SaveManager::Save<std::int32_t>(fw::SaveKeys::UILevelIndex, 7);
    fw::SaveManager::Flush();
    for (auto _ : state) benchmark::DoNotOptimize(fw::SaveManager::Load<std::int32_t>(fw::SaveKeys::UILevelIndex, 1));
}
BENCHMARK(BM_SaveManagerLoad)->Repetitions(5)->ReportAggregatesOnly(true);

// A Save then a Load of the same key, while another connection holds the
// write lock: the writes queue up behind it, the reads never wait.
void BM_SaveManagerSaveAndLoadWhileLocked(benchmark::State& state) {
    BenchFolder folder;
    fw::SaveManager::Save<std::int32_t>(fw::SaveKeys::UILevelIndex, 7);
    fw::SaveManager::Flush();
    sqlite3* other = nullptr;
    sqlite3_open((folder.path / fw::SaveManager::FileName).c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    std::int32_t i = 0;
    for (auto _ : state) {
        fw::SaveManager::Save<std::int32_t>(fw::SaveKeys::UILevelIndex, ++i);
        benchmark::DoNotOptimize(fw::SaveManager::Load<std::int32_t>(fw::SaveKeys::UILevelIndex, 1));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    fw::SaveManager::Flush();
}
BENCHMARK(BM_SaveManagerSaveAndLoadWhileLocked)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ec::bench
