#!/usr/bin/env bash
# Fails on an #include that points up the layers. From the bottom:
#   engine  <  platform  <  framework, catalogs  <  game, debug  <  app
# A file may include its own layer and any layer below it, never one above.
# Inside the engine, core is the leaf: engine/core includes no other engine module.
set -euo pipefail
cd "$(dirname "$0")/.."
grep -rnE '^\s*#\s*include "(engine|platform|framework|catalogs|game|debug|app)/' \
    engine platform framework catalogs game debug app |
  awk -F: '
    BEGIN { r["engine"] = 0; r["platform"] = 1; r["framework"] = 2; r["catalogs"] = 2
            r["game"] = 3; r["debug"] = 3; r["app"] = 4 }
    {
      split($1, from, "/")
      match($0, /#[ \t]*include "[a-z]+\//)
      to = substr($0, RSTART, RLENGTH); sub(/.*"/, "", to); sub(/\/$/, "", to)
      if (from[1] == "engine" && from[2] == "core" && to == "engine") {
        match($0, /#[ \t]*include "engine\/[a-z]+\//)
        mod = substr($0, RSTART, RLENGTH); sub(/.*"engine\//, "", mod); sub(/\/$/, "", mod)
        if (mod != "core") {
          text = $0; sub(/^[^:]*:[^:]*:/, "", text)
          printf "%s:%s: engine/core must not include engine/%s/: %s\n", $1, $2, mod, text > "/dev/stderr"
          bad = 1
        }
      }
      if (r[to] > r[from[1]]) {
        text = $0; sub(/^[^:]*:[^:]*:/, "", text)
        printf "%s:%s: %s must not include %s/: %s\n", $1, $2, from[1], to, text > "/dev/stderr"
        bad = 1
      }
    }
    END {
      if (bad) { print "check-layers: includes point up the layers (see docs/architecture.md)" > "/dev/stderr"; exit 1 }
      print "check-layers: every include points down or across"
    }'
