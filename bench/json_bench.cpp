// Parsing a data file: a script of N touch entries (a long array of small
// objects, the shape that once parsed in quadratic time). Entries a second
// (items_per_second) should stay flat as N grows.
#include <benchmark/benchmark.h>
#include <string>
#include "engine/core/JsonParse.h"

namespace {

std::string ScriptOf(int entries) {
    std::string text = "{\"actions\": [";
    for (int i = 0; i < entries; ++i)
        text += (i ? ", " : "") + std::string("{\"frame\": ") + std::to_string(i) +
                ", \"type\": \"touch\", \"finger\": 0, \"phase\": \"Moved\", \"fx\": 0.5, \"fy\": 0.25}";
    return text + "]}";
}

void BM_ParseScriptEntries(benchmark::State& state) {
    const std::string text = ScriptOf(static_cast<int>(state.range(0)));
    std::string error;
    for (auto _ : state) {
        auto doc = ec::ParseJson(text, error);
        if (!doc) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(doc);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseScriptEntries)->ArgName("entries")->Arg(10000)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace
