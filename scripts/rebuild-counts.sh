#!/usr/bin/env bash
# What a header edit costs: for each header, the build steps that would run
# after touching it, out of all the steps of a full build, on a built tree
# (ninja's dry run; the header's time stamp is put back, so the tree stays
# built). The tree is brought up to date first.
#   ./scripts/rebuild-counts.sh [HEADER...]   default: three central headers
#   ./scripts/rebuild-counts.sh --top N       the N headers the most objects include
# EC_BUILD_DIR picks the tree (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${EC_BUILD_DIR:-build/release}"
root=$PWD

if [ ! -f "$build/build.ninja" ]; then
  echo "rebuild-counts: no ninja tree in $build (cmake --preset release first)" >&2
  exit 2
fi
ninja -C "$build" -j3 >/dev/null

if [ "${1:-}" = "--top" ]; then
  # ninja's deps log: each object, then the files it read, one an indented line.
  ninja -C "$build" -t deps | awk -v root="$root/" '
    /^[^ \t]/ { next }
    { f = $1; if (index(f, root) == 1) f = substr(f, length(root) + 1) }
    f ~ /^(engine|platform|framework|catalogs|game|debug|app)\/.*\.h$/ { n[f]++ }
    END { for (f in n) printf "%5d objects  %s\n", n[f], f }' | sort -rn | head -n "${2:-10}"
  exit 0
fi

headers=("$@")
if [ ${#headers[@]} -eq 0 ]; then
  headers=(engine/scene/Transform.h engine/scene/GameObject.h engine/core/Routine.h)
fi

# A dry run of build.ninja itself always stops at re-checking CMake's globs;
# a copy under another name is not the manifest, so it is never regenerated.
manifest=$build/rebuild-counts.ninja
cp "$build/build.ninja" "$manifest"
total=$(ninja -C "$build" -f "$(basename "$manifest")" -t commands | wc -l)
stamp=$(mktemp)
restore() { [ -n "${current:-}" ] && touch -r "$stamp" "$current"; rm -f "$stamp" "$manifest"; }
trap restore EXIT
echo "Steps that rebuild after editing a header, of $total in a full build ($build):"
for h in "${headers[@]}"; do
  [ -f "$h" ] || { echo "rebuild-counts: no such header $h" >&2; exit 2; }
  current=$h
  touch -r "$h" "$stamp"
  touch "$h"
  steps=$(ninja -C "$build" -f "$(basename "$manifest")" -n | grep -c '^\[' || true)
  touch -r "$stamp" "$h"
  current=
  printf '  %-40s %4d of %d\n' "$h" "$steps" "$total"
done
