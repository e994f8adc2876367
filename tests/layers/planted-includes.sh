#!/usr/bin/env bash
# Plants one breach of the floors in a copy of the sources and checks that
# check-layers.sh fails on it with the breach named; the copy as it is passes.
set -euo pipefail
src="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
mkdir "$work/base" "$work/base/scripts"
cp -r "$src"/{engine,platform,framework,catalogs,game,debug,app} "$work/base/"
cp -r "$src/scripts/layers" "$src/scripts/check-layers.sh" "$work/base/scripts/"

failures=0
# name | expected message | files to plant: path=content, ';'-separated
while IFS='|' read -r name expect plant; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  name="${name%% *}"; expect="${expect%"${expect##*[! ]}"}"
  tree="$work/$name"; cp -al "$work/base" "$tree"
  IFS=';' read -ra files <<< "$plant"
  for f in "${files[@]}"; do
    path="${f%%=*}"; mkdir -p "$tree/$(dirname "$path")"
    rm -f "$tree/$path"; printf '%b\n' "${f#*=}" > "$tree/$path"
  done
  if out="$("$tree/scripts/check-layers.sh" "$tree" 2>&1)"; then
    echo "FAIL $name: check-layers passed"; failures=$((failures + 1))
  elif ! grep -qF -- "$expect" <<< "$out"; then
    echo "FAIL $name: no '$expect' in:"; echo "$out" | tail -5; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done <<'CASES'
top-level-up    |up engine -> game                 |engine/core/Planted.h=#include "game/progression/EarLevelManager.h"
engine-core-up  |up engine/core -> engine/main     |engine/core/Planted.h=#include "engine/main/Engine.h"
engine-render-up|up engine/render -> engine/window |engine/render/Planted.cpp=#include "engine/window/Window.h"
game-up         |up game/progression -> game/ear   |game/progression/Planted.cpp=#include "game/ear/levels/EarElementController.h"
game-ear-up     |up game/ear/levels -> game/ear/instruments|game/ear/levels/Planted.cpp=#include "game/ear/instruments/InstrumentStateController.h"
game-ear-ground |up game/ear -> game/ear/instruments|game/ear/Planted.h=#include "game/ear/instruments/InstrumentStateController.h"
sub-folder-pair |pair framework/core <-> framework/flow|framework/core/Planted.h=#include "framework/flow/Planted.h";framework/flow/Planted.h=#include "framework/core/Planted.h"
game-file-pair  |pair game/presentation/PlantedA <-> game/presentation/PlantedB|game/presentation/PlantedA.h=#include "game/presentation/PlantedB.h";game/presentation/PlantedB.cpp=#include "game/presentation/PlantedA.h"
unplaced-folder |engine/newmodule/ is on no floor  |engine/newmodule/Planted.h=// a module nobody placed
gone-folder     |engine/resources/ does not exist  |scripts/layers/engine.floors=core\nscene input resources\nphysics tween anim audio render\nui\ngl\nwindow\nmain
stale-pending   |'pair engine/core <-> engine/main' no longer happens|scripts/layers/pending.txt=pair engine/core <-> engine/main
CASES

if ! out="$("$work/base/scripts/check-layers.sh" "$work/base" 2>&1)"; then
  echo "FAIL the unplanted copy: $out" | tail -5; failures=$((failures + 1))
fi
exit $((failures > 0))
