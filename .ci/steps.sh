# The steps of .ci/run. Each runs under `timeout` and prints how long it took;
# the bounds must add up to less than ci_budget minutes, which every run checks
# before it starts anything (`.ci/run --plan` only lists the steps).
ci_budget=80
ci_plan=0
[ "${1:-}" = --plan ] && ci_plan=1
ci_bounds=0
ci_start=$SECONDS

if [ "$ci_plan" = 0 ]; then
  bash "$0" --plan || exit 1
fi

ci_time() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }

# step MINUTES NAME COMMAND...: runs COMMAND; the run fails if it fails or
# takes longer than MINUTES.
step() {
  local bound=$1 name=$2 began rc=0
  shift 2
  ci_bounds=$((ci_bounds + bound))
  if [ "$ci_plan" = 1 ]; then
    printf 'ci: %-11s %3d min  %s\n' "$name" "$bound" "$*"
    return
  fi
  echo "ci: $name: $* (bound $bound min)"
  began=$SECONDS
  timeout "${bound}m" "$@" || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "ci: $name FAILED after $(ci_time $((SECONDS - began)))$([ "$rc" -eq 124 ] && echo ": over its bound")" >&2
    exit 1
  fi
  echo "ci: $name took $(ci_time $((SECONDS - began)))"
}

# After the last step.
finish() {
  if [ "$ci_plan" = 1 ]; then
    echo "ci: the bounds add up to $ci_bounds min (less than $ci_budget allowed)"
    [ "$ci_bounds" -lt "$ci_budget" ] || { echo "ci: over the budget: shorten a step or its bound (docs/ci.md)" >&2; exit 1; }
    exit 0
  fi
  echo "ci: every step passed in $(ci_time $((SECONDS - ci_start)))"
}
