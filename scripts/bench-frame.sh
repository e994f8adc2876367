#!/usr/bin/env bash
# Measures what a frame costs in the busiest Ear level, drawn at 540x960 with
# software GL (offscreen, no display needed), the bot playing it from the
# fly-in to the fly-back: update, draw submission, present (the swap, the GPU's
# work waited for) and the whole frame, each p50 / p99 / max, and the cold
# start to the first drawn frame.
#   ./scripts/bench-frame.sh [LEVEL] [WxH]   (default 25, which holds all four kinds; 540x960)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh release >/dev/null
level="${1:-25}"
screen="${2:-540x960}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$data/runtime}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
echo "Ear level $level at $screen, bot playing, software GL (load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores):"
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" ./build/release/ear-clinic \
  --screen "$screen" --start-level "$level" --bot win --levels 1 --profile --data-dir "$data/save"
