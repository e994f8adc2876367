#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it. Extra arguments go to
# the game (see ./build/release/ear-clinic --help). Without a display the game
# says so and plays a headless bot demo instead.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh release
exec ./build/release/ear-clinic "$@"
