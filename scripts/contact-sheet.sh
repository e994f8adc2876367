#!/usr/bin/env bash
# Draws docs/contact-sheet.png: the key moments of seeded bot runs, offscreen (no display needed).
#   ./scripts/contact-sheet.sh [--out FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh release >/dev/null
exec python3 scripts/contact-sheet.py --game build/release/ear-clinic "$@"
