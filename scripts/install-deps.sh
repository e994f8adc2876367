#!/usr/bin/env bash
# Installs everything the game needs to build, run and test, from Debian 12 packages.
#   ./scripts/install-deps.sh         the game, its tests and benchmarks
#   ./scripts/install-deps.sh fuzz    also clang for the sanitizer build (its tests, the fuzzers) and
#                                     the kill test's SQLite shell
#   ./scripts/install-deps.sh analytics   also the ClickHouse server the analytics tests send to
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev
  libspdlog-dev libfmt-dev libglm-dev libimgui-dev libstb-dev libopenal-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev zlib1g-dev curl ca-certificates
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri libegl-mesa0 xdg-utils python3
)
case "${1:-}" in
  fuzz) packages+=(clang libclang-rt-14-dev llvm sqlite3) ;;
  analytics) packages=(clickhouse-server curl sqlite3) ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Another install on the machine holds dpkg's lock for a while: wait for it.
$SUDO apt-get update -qq
$SUDO apt-get install -y -o DPkg::Lock::Timeout=300 --no-install-recommends "${missing[@]}"
