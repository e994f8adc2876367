// What the analytics upload costs the main thread: one report handed to the
// uploader and AppMetrica's "send the events buffer" after it, as the game
// does for every report, while the worker thread sends to a real ClickHouse
// on loopback (scripts/analytics-sink.sh) or backs off from an endpoint that
// refuses. Target: nothing measurable in a frame (16.7 ms): a few
// microseconds, never a wait on the disk or the network. "delivered": the
// rows the server had accepted while the loop ran (the worker kept sending).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include "engine/core/RunState.h"
#include "engine/main/Engine.h"
#include "platform/upload/Uploader.h"

namespace ec::bench {
namespace {

// The local sink on a fixed loopback port, for the whole benchmark binary.
struct Sink {
    pid_t pid = -1;
    std::string endpoint;
    Sink() {
        const std::string port = std::to_string(20000 + ::getpid() % 20000);
        int out[2];
        if (::pipe(out) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            ::dup2(out[1], 1);
            ::close(out[0]);
            const std::string script = std::string(EC_SOURCE_DIR) + "/scripts/analytics-sink.sh";
            ::execl(script.c_str(), script.c_str(), "--port", port.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        for (char c; ::read(out[0], &c, 1) == 1 && c != '\n';) line.push_back(c);
        ::close(out[0]);
        if (line.rfind("endpoint: ", 0) == 0) endpoint = line.substr(10);
    }
    ~Sink() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

void ReportAndSend(benchmark::State& state, const std::string& endpoint) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ec-upload-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return state.SkipWithError("no temporary folder");
    RunState::Reset();
    {
        Engine engine(EngineConfig{{"Bench Scene"}});
        platform::Uploader::Start(pattern, endpoint, true);
        if (!platform::Uploader::Active()) return state.SkipWithError("the uploader did not start");
        const nlohmann::ordered_json line = {{"name", "level_finish"}, {"params", {{"level", 7}, {"result", "win"}}}};
        for (auto _ : state) {
            platform::Uploader::Report("AppMetrica", line);
            platform::Uploader::SendNow();
        }
        state.counters["delivered"] = static_cast<double>(platform::Uploader::Stats().delivered);
        platform::Uploader::Stop();
    }
    RunState::Reset();
    std::filesystem::remove_all(pattern);
}

void BM_UploadReportWhileSending(benchmark::State& state) {
    static Sink sink;
    if (sink.endpoint.empty()) return state.SkipWithError("no ClickHouse: scripts/analytics-sink.sh could not start it");
    ReportAndSend(state, sink.endpoint);
}
BENCHMARK(BM_UploadReportWhileSending)->Iterations(20000)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_UploadReportServerDown(benchmark::State& state) { ReportAndSend(state, "http://127.0.0.1:1/"); }
BENCHMARK(BM_UploadReportServerDown)->Iterations(20000)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ec::bench
