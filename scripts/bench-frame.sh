#!/usr/bin/env bash
# Measures what a frame costs in the busiest Ear level, drawn at 1080x1920 with
# software GL (offscreen, no display needed): engine and game update per frame,
# draw submission per frame, and cold start to the first drawn frame.
#   ./scripts/bench-frame.sh [LEVEL]   (default 25, which holds all four kinds)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh release >/dev/null
level="${1:-25}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$data/runtime}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
echo "Ear level $level at 1080x1920, bot playing, software GL:"
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" ./build/release/ear-clinic \
  --screen 1080x1920 --start-level "$level" --bot win --levels 1 --profile --data-dir "$data/save"
