#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) in the sanitizer build (build/asan,
# clang with ASan and UBSan, the one the sanitizer tests use) and runs each for
# SECONDS (default 60), as many at once as there are cores (EC_FUZZ_JOBS to
# choose). The seeds are the shipped files, made afresh each run;
# fuzz/corpus/<target>/ holds the cases that once crashed (each stays a
# regression case). A crash stops the script with exit 1 and leaves the input
# in build/asan/fuzz-run/crashes/<target>/.
#   ./scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
./scripts/install-deps.sh fuzz
targets=(scene_loader settings_assets input_script save_values asset_folder)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "${EC_JOBS:-$(nproc)}" --target ear-clinic "${targets[@]/#/fuzz_}"

out=build/asan/fuzz-run
rm -rf "$out/seeds"
mkdir -p "$out/seeds"/{data,input_script,save_values,asset_folder}
# Every shipped data file seeds the scene, template and settings targets.
find assets -name '*.json' -print0 | while IFS= read -r -d '' f; do
  cp "$f" "$out/seeds/data/$(echo "$f" | tr '/ ' '__')"
done
# Asset folders: each shipped level as the text of every entry (kind 0, a file),
# and one entry of each other kind.
python3 - "$out/seeds/asset_folder" <<'PY'
import glob, struct, sys
levels = sorted(glob.glob("assets/Ear Levels/*.json"))
for n, path in enumerate(levels[:4]):
    text = open(path, "rb").read()[:65535]
    open(f"{sys.argv[1]}/level-{n}", "wb").write((bytes([0]) + struct.pack(">H", len(text)) + text) * 8)
open(f"{sys.argv[1]}/kinds", "wb").write(b"".join(bytes([k, 0, 2]) + b"{}" for k in range(8)))
PY
# The input script of the docs, and a script of the bot's own touches.
python3 - "$out/seeds/input_script" <<'PY'
import json, re, sys
doc = open("docs/data-formats.md").read()
m = re.search(r"## Input scripts.*?```json\n(.*?)```", doc, re.S)
open(sys.argv[1] + "/docs-example.json", "w").write(m.group(1))
PY
# A real save, from a short bot run, as rows.
save_dir="$out/save-seed"
rm -rf "$save_dir"
./build/asan/ear-clinic --headless --bot win --levels 3 --data-dir "$save_dir" >/dev/null 2>&1 || true
if [ -f "$save_dir/save.db" ]; then
  sqlite3 -tabs "$save_dir/save.db" "SELECT key, kind, typeof(value), value FROM save_values" >"$out/seeds/save_values/bot-run.tsv"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# One target per core at a time; each reports when its batch ends.
parallel="${EC_FUZZ_JOBS:-$(nproc)}"
run_target() {
  local target="$1" seeds work crashes
  case "$target" in
    scene_loader|settings_assets) seeds="$out/seeds/data" ;;
    *) seeds="$out/seeds/$target" ;;
  esac
  work="$out/corpus/$target"
  crashes="$out/crashes/$target"
  mkdir -p "$work" "$crashes" "fuzz/corpus/$target"
  if ./build/asan/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=262144 \
      -artifact_prefix="$crashes/" -print_final_stats=1 "$work" "fuzz/corpus/$target" "$seeds" \
      >"$out/$target.log" 2>&1; then
    echo "fuzz: $target: $(grep -aE '^stat::(number_of_executed_units|new_units_added)' "$out/$target.log" | tr -s ' ' | tr '\n' ' ')"
  else
    echo "fuzz: $target FAILED; input in $crashes/, log in $out/$target.log" >&2
    grep -aE "ERROR|SUMMARY|what\(\)|#[0-9] " "$out/$target.log" | head -20 >&2 || true
    return 1
  fi
}
status=0
pids=()
echo "fuzz: each target for ${seconds} s, $parallel at a time"
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$parallel" ]; then
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    pids=()
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit "$status"
