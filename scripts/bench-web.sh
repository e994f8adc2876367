#!/usr/bin/env bash
# The web build's figures: download size of the page (each file and the total,
# plain and gzip -9), time to the first drawn frame in headless Chromium, and
# frame cost in the busiest level in the browser against the native build in
# the same run (both at 1080x1920, software rendering: SwiftShader / llvmpipe,
# the bot playing for the same game time).
#   ./scripts/bench-web.sh [LEVEL [SECONDS]]   (default level 25, 20 s)
set -euo pipefail
cd "$(dirname "$0")/.."
level="${1:-25}"
seconds="${2:-20}"
./scripts/web.sh >/dev/null
./scripts/install-deps.sh
./scripts/build.sh release >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

echo "Download size of the page (build/web/site):"
total=0
gz=0
for f in index.html ear-clinic.js ear-clinic.wasm ear-clinic.data; do
  b=$(stat -c %s "build/web/site/$f")
  g=$(gzip -9 -c "build/web/site/$f" | wc -c)
  total=$((total + b))
  gz=$((gz + g))
  printf '  %-18s %9d bytes  gzip %9d bytes\n' "$f" "$b" "$g"
done
printf '  %-18s %9d bytes  gzip %9d bytes\n' total "$total" "$gz"

echo "In headless Chromium, Ear level $level at 1080x1920, bot playing for $seconds s:"
node scripts/bench-web.mjs "$level" "$seconds"

echo "Native, the same level at 1080x1920, bot playing for $seconds s, software GL:"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$data/runtime}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" ./build/release/ear-clinic \
  --screen 1080x1920 --start-level "$level" --bot win --levels 1 --seconds "$seconds" --profile --data-dir "$data/save" |
  grep -E '^(update|draw submission|present|whole frame|cold start)' | sed 's/^/native   /'
