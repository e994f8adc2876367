#!/usr/bin/env bash
# What a header edit costs: for each header, the build steps that would run
# after touching it, out of all the steps of a full build, on a built tree
# (ninja's dry run; the header's time stamp is put back, so the tree stays
# built), and how many of them are tests. The tree is brought up to date first.
#   ./scripts/rebuild-counts.sh [HEADER...]    default: the engine's central headers
#   ./scripts/rebuild-counts.sh --time [HEADER...]
#                                              also touches each header and times the rebuild
#                                              (ninja -j4: wall and processor seconds)
#   ./scripts/rebuild-counts.sh --full [JOBS]  times a clean full build (ninja -j JOBS, default 6)
#   ./scripts/rebuild-counts.sh --top N        the N headers the most objects include
#   ./scripts/rebuild-counts.sh --pch          how many files really read each heavy
#                                              header (preprocessed without the precompiled one)
# EC_BUILD_DIR picks the tree (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${EC_BUILD_DIR:-build/release}"
root=$PWD

if [ ! -f "$build/build.ninja" ]; then
  echo "rebuild-counts: no ninja tree in $build (cmake --preset release first)" >&2
  exit 2
fi

# Wall and processor seconds (user + system, children included) of a command.
timed() {
  local t0 c0 c1 me=$BASHPID
  t0=$(date +%s.%N)
  c0=$(awk '{ print $14 + $15 + $16 + $17 }' /proc/$me/stat)
  "$@" >/dev/null || { echo "the build failed: $*"; return 1; }
  c1=$(awk '{ print $14 + $15 + $16 + $17 }' /proc/$me/stat)
  awk -v t0="$t0" -v t1="$(date +%s.%N)" -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%6.1f s wall %7.1f s cpu", t1 - t0, c / hz }'
}

case "${1:-}" in
--full)
  jobs="${2:-6}"
  ninja -C "$build" -t clean >/dev/null
  echo "Clean full build of $build, ninja -j$jobs: $(timed ninja -C "$build" -j"$jobs")"
  exit 0 ;;
--top)
  ninja -C "$build" -j3 >/dev/null
  # ninja's deps log: each object, then the files it read, one an indented line.
  ninja -C "$build" -t deps | awk -v root="$root/" '
    /^[^ \t]/ { next }
    { f = $1; if (index(f, root) == 1) f = substr(f, length(root) + 1) }
    f ~ /^(engine|platform|framework|catalogs|game|debug|app)\/.*\.h$/ { n[f]++ }
    END { for (f in n) printf "%5d objects  %s\n", n[f], f }' | sort -rn | head -n "${2:-10}"
  exit 0 ;;
--pch)
  # The precompiled header hides what a file reads, so each file is
  # preprocessed again without it, on the commands of compile_commands.json.
  python3 - "$build/compile_commands.json" "$root" <<'EOF'
import collections, concurrent.futures, json, shlex, subprocess, sys
heavy = ['nlohmann/json.hpp', 'nlohmann/json_fwd.hpp', 'fmt/format.h', 'glm/glm.hpp',
         'glm/gtc/quaternion.hpp', 'c++/12/functional', 'c++/12/algorithm', 'c++/12/map']
files = [e for e in json.load(open(sys.argv[1])) if not e['file'].endswith('.cxx')]
def reads(e):
    args, out, skip = shlex.split(e['command']), [], False
    for a in args:
        if skip: skip = False; continue
        if a in ('-include', '-o', '-c'): skip = True; continue
        out.append(a)
    r = subprocess.run(out + ['-M', '-MF', '/dev/stdout', '-E', '-o', '/dev/null', e['file']],
                       capture_output=True, text=True, cwd=e['directory'])
    return set(r.stdout.replace('\\\n', ' ').split()[1:])
with concurrent.futures.ThreadPoolExecutor(6) as pool:
    deps = list(pool.map(reads, files))
# The layers share one precompiled header, the tests have their own.
groups = {'layers': [], 'tests': [], 'other': []}
for e, d in zip(files, deps):
    rel = e['file'][len(sys.argv[2]) + 1:]
    groups['tests' if rel.startswith('tests/') else 'other' if rel.startswith(('bench/', 'fuzz/')) else 'layers'].append(d)
print('Files that read each heavy header (without the precompiled one):')
print(f'  {"":26}' + ''.join(f'{g + " of " + str(len(ds)):>16}' for g, ds in groups.items()))
for h in heavy:
    row = ''
    for ds in groups.values():
        n = sum(1 for d in ds if any(x.endswith('/' + h) for x in d))
        row += f'{n:>9d} {100 * n // max(1, len(ds)):3d} % '
    print(f'  {h:26}{row}')
EOF
  exit 0 ;;
esac

timing=0
if [ "${1:-}" = "--time" ]; then timing=1; shift; fi
ninja -C "$build" -j3 >/dev/null
headers=("$@")
if [ ${#headers[@]} -eq 0 ]; then
  headers=(engine/scene/Component.h engine/scene/GameObject.h engine/scene/Transform.h
    engine/core/Log.h engine/core/Trace.h engine/core/Routine.h engine/scene/Fields.h)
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
  plan=$(ninja -C "$build" -f "$(basename "$manifest")" -n | grep '^\[' || true)
  steps=$(grep -c . <<<"$plan" || true)
  tests=$(grep -c 'ec_tests\.dir/' <<<"$plan" || true)
  line=$(printf '  %-34s %4d of %d (%3d tests)' "$h" "$steps" "$total" "$tests")
  if [ "$timing" = 1 ]; then
    # The touched header stays newer: the rebuild is real, and leaves the tree built.
    current=
    line="$line  ninja -j4: $(timed ninja -C "$build" -f "$(basename "$manifest")" -j4)"
  else
    touch -r "$stamp" "$h"
    current=
  fi
  echo "$line"
done
