// The one entry point of the benchmark binary; each bench/*.cpp adds its own.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
