# The steps of .ci/run. Each runs under `timeout` and prints how long it took;
# the bounds must add up to less than ci_budget minutes, which every run checks
# before it starts anything (`.ci/run --plan` only lists the steps).
ci_budget=80
ci_plan=0
[ "${1:-}" = --plan ] && ci_plan=1
ci_bounds=0
ci_start=$SECONDS

if [ "$ci_plan" = 0 ]; then
  bash .ci/run --plan || exit 1
fi

ci_time() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }

# Processor seconds used so far by the steps' processes (user + system),
# into ci_cpu_now: `times` in this shell, as a subshell has its own.
ci_times="$(mktemp /tmp/ear-clinic-ci.XXXXXX)"
trap 'rm -f "$ci_times"' EXIT
ci_cpu() {
  times >"$ci_times"
  ci_cpu_now=$(tail -1 "$ci_times" | awk '{ n = 0; for (i = 1; i <= 2; i++) { split($i, t, "m"); n += t[1] * 60 + t[2] } printf "%d", n }')
}

# step MINUTES NAME COMMAND...: runs COMMAND; the run fails if it fails or
# takes longer than MINUTES (then its processes get SIGTERM, and SIGKILL 30 s on).
step() {
  local bound=$1 name=$2 began cpu rc=0
  shift 2
  ci_bounds=$((ci_bounds + bound))
  if [ "$ci_plan" = 1 ]; then
    printf 'ci: %-11s %3d min  %s\n' "$name" "$bound" "$*"
    return
  fi
  echo "ci: $name: $* (bound $bound min)"
  ci_cpu
  began=$SECONDS cpu=$ci_cpu_now
  timeout -k 30s "${bound}m" "$@" || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "ci: $name FAILED after $(ci_time $((SECONDS - began)))$([ "$rc" -eq 124 ] && echo ": over its bound")" >&2
    exit 1
  fi
  ci_cpu
  echo "ci: $name took $(ci_time $((SECONDS - began))), $((ci_cpu_now - cpu)) s of processor time"
}

# After the last step.
finish() {
  if [ "$ci_plan" = 1 ]; then
    echo "ci: the bounds add up to $ci_bounds min (less than $ci_budget allowed)"
    [ "$ci_bounds" -lt "$ci_budget" ] || { echo "ci: over the budget: shorten a step or its bound (docs/ci.md)" >&2; exit 1; }
    exit 0
  fi
  ci_cpu
  echo "ci: every step passed in $(ci_time $((SECONDS - ci_start))), $ci_cpu_now s of processor time"
}
