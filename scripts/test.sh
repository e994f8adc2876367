#!/usr/bin/env bash
# Installs what the game needs, builds it and runs every test with ctest.
#   ./scripts/test.sh          release build
#   ./scripts/test.sh asan     AddressSanitizer + UndefinedBehaviorSanitizer build (clang; the
#                              fuzzers, the monkey and the kill test in CI use the same build)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
if [ "$preset" = asan ]; then ./scripts/install-deps.sh fuzz; else ./scripts/install-deps.sh; fi
# The analytics tests' ClickHouse, installed once here rather than by tests
# running side by side; without it those tests skip, saying so.
./scripts/install-deps.sh analytics || echo "test.sh: clickhouse-server could not be installed; the analytics upload tests will skip" >&2
./scripts/build.sh "$preset"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/ear-clinic-runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if [ "$preset" = asan ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # The one leak that is not ours: the system's D-Bus library, under a real X display.
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
  log="build/asan/ctest.log"
  ctest --preset asan -j 2 --output-log "$log" && exit 0
  # LeakSanitizer's own tracer now and then crashes as a process exits
  # ("Tracer caught signal 11": a fault of the runtime, not a leak found); the
  # failed tests then run once more, and must pass.
  grep -q "Tracer caught signal" "$log" || exit 1
  echo "test.sh: LeakSanitizer's tracer crashed; the failed tests run once more" >&2
  exec ctest --preset asan --rerun-failed
fi
ctest --preset "$preset" -j 2
