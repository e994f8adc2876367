#!/usr/bin/env bash
# Writes docs/levels.md: the --check-levels table and a map of each level (docs/levels/*.png).
#   ./scripts/level-report.sh [--assets DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh release >/dev/null
exec python3 scripts/level-report.py --game build/release/ear-clinic "$@"
