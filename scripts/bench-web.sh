#!/usr/bin/env bash
# The web build's figures: what the site weighs (each file plain, gzip -9 and
# brotli, as web/make-site.py precompressed it), the first drawn frame of a
# first visit at 1.6 Mbit/s with 300 ms latency, and the page's frame interval
# in the Room and in the busiest level at device pixel ratios 1 and 3 (a
# 390x844 phone, headless Chromium on SwiftShader, the bot playing), then the
# same level natively for comparison (1080x1920, software GL).
#   ./scripts/bench-web.sh [LEVEL [SECONDS]]   (default level 25, 15 s a measure)
set -euo pipefail
cd "$(dirname "$0")/.."
level="${1:-25}"
seconds="${2:-15}"
./scripts/web.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

site=build/web/site
echo "The site ($site), bytes:"
printf '  %-24s %9s %9s %9s\n' file plain gzip brotli
total=0 gz=0 br=0
for f in $(cd "$site" && ls | grep -v '\.gz$\|\.br$'); do
  b=$(stat -c %s "$site/$f")
  g=$b; r=$b  # a file without a compressed copy is sent as it is
  [ -f "$site/$f.gz" ] && g=$(stat -c %s "$site/$f.gz")
  [ -f "$site/$f.br" ] && r=$(stat -c %s "$site/$f.br")
  total=$((total + b)) gz=$((gz + g)) br=$((br + r))
  printf '  %-24s %9d %9d %9d\n' "$f" "$b" "$g" "$r"
done
printf '  %-24s %9d %9d %9d\n' total "$total" "$gz" "$br"

echo "First visit in headless Chromium (390x844 at ratio 3), what was sent:"
node scripts/bench-web.mjs first "$level" "$seconds"
echo "Frame interval in headless Chromium (SwiftShader), $seconds s each:"
node scripts/bench-web.mjs frames "$level" "$seconds"

if [ -x build/release/ear-clinic ]; then
  echo "Native, level $level at 1080x1920, bot playing for $seconds s, software GL:"
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$data/runtime}"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" ./build/release/ear-clinic \
    --screen 1080x1920 --start-level "$level" --bot win --levels 1 --seconds "$seconds" --profile --data-dir "$data/save" |
    grep -E '^(update|draw submission|present|whole frame|cold start)' | sed 's/^/native   /'
fi
