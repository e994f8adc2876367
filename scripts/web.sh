#!/usr/bin/env bash
# Builds the game to WebAssembly + WebGL 2, from Debian 12 packages only. The
# site a browser needs (the page, the game's .js, .wasm and packed assets, the
# service worker, manifest and icons, each with .gz and .br copies) goes to
# build/web/site/; the rest of build/web/ is the build tree.
#   ./scripts/web.sh            install what is needed, build
#   ./scripts/web.sh --serve    the same, then serve build/web/site on 127.0.0.1
# Bullet, SQLite, Dear ImGui and SDL2 are built from Debian's source packages
# with emcmake once per package version and kept in $EAR_CLINIC_WEB_CACHE
# (default ~/.cache/ear-clinic-web), so a second run rebuilds only the game.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
serve=0
for a in "$@"; do
  case "$a" in
    --serve) serve=1 ;;
    *) echo "web.sh: unknown option $a (use --serve)" >&2; exit 2 ;;
  esac
done
jobs="${EC_WEB_JOBS:-$(nproc)}"
cache="${EAR_CLINIC_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ear-clinic-web}"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# ---- packages ----
packages=(
  emscripten node-acorn binaryen dpkg-dev cmake ninja-build python3 tcl
  nlohmann-json3-dev libglm-dev libspdlog-dev libfmt-dev libcli11-dev libstb-dev
  fonts-dejavu-core python3-fonttools brotli chromium
)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  updated=1
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
# Debian's emscripten looks for acorn where Debian's node keeps it.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# ---- the source lists (deb-src), next to the binary ones ----
srcs_list=/etc/apt/sources.list.d/ear-clinic-src.sources
if ! apt-get source --print-uris libsdl2 >/dev/null 2>&1; then
  if [ ! -f "$srcs_list" ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$srcs_list" >/dev/null
  elif [ ! -f "$srcs_list" ] && [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/ear-clinic-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
  updated=1
fi

# The version apt-get source would fetch, e.g. 2.26.5+dfsg-1.
source_version() {
  apt-get source --print-uris "$1" 2>/dev/null | grep -o "'[^']*\.dsc'" | head -1 |
    sed -e "s/.*\/$1_//" -e "s/\.dsc'//" -e 's/%2b/+/g' -e 's/%7e/~/g'
}

# fetch_source PKG DIR: unpacks Debian's source package (patches applied) into DIR/src.
fetch_source() {
  local pkg=$1 dir=$2
  rm -rf "$dir/fetch" "$dir/src"
  mkdir -p "$dir/fetch"
  (cd "$dir/fetch" && apt-get source "$pkg" >"$dir/fetch.log" 2>&1) || { tail -20 "$dir/fetch.log" >&2; exit 1; }
  local unpacked
  unpacked=$(find "$dir/fetch" -mindepth 1 -maxdepth 1 -type d | head -1)
  mv "$unpacked" "$dir/src"
  rm -rf "$dir/fetch"
}

# build_dep PKG: builds it once per version into $cache/PKG-VERSION/prefix.
declare -A prefix_of
build_dep() {
  local pkg=$1 version dir
  version=$(source_version "$pkg")
  if [ -z "$version" ]; then
    echo "web.sh: Debian's source package $pkg is not available (are the deb-src lists reachable?)" >&2
    exit 1
  fi
  dir="$cache/$pkg-$version"
  prefix_of[$pkg]="$dir/prefix"
  if [ -f "$dir/done" ]; then return; fi
  echo "web.sh: building $pkg $version from Debian's source for the web (once; cached in $dir)"
  local began=$SECONDS targets=()
  rm -rf "$dir"
  mkdir -p "$dir"
  fetch_source "$pkg" "$dir"
  local src="$dir/src" b="$dir/build" p="$dir/prefix"
  local cm=(emcmake cmake -G Ninja -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$p")
  case "$pkg" in
    libsdl2)
      "${cm[@]}" -S "$root/web/deps/sdl2" -DSDL2_SOURCE_DIR="$src" \
        >"$dir/configure.log" 2>&1 || { tail -30 "$dir/configure.log" >&2; exit 1; } ;;
    bullet)
      # Only the three libraries the game links (web/Web.cmake): not Bullet 3,
      # soft bodies nor inverse dynamics, which are half of Bullet's build.
      targets=(BulletDynamics BulletCollision LinearMath)
      "${cm[@]}" -S "$src" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
        -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
        -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
        >"$dir/configure.log" 2>&1 || { tail -30 "$dir/configure.log" >&2; exit 1; } ;;
    sqlite3)
      # The one-file amalgamation is generated from the sources with tclsh.
      mkdir -p "$dir/amalgamation"
      (cd "$dir/amalgamation" && "$src/configure" --disable-tcl >"$dir/amalgamation.log" 2>&1 &&
        make sqlite3.c >>"$dir/amalgamation.log" 2>&1) || { tail -30 "$dir/amalgamation.log" >&2; exit 1; }
      "${cm[@]}" -S "$root/web/deps/sqlite3" -DSQLITE_AMALGAMATION_DIR="$dir/amalgamation" \
        >"$dir/configure.log" 2>&1 || { tail -30 "$dir/configure.log" >&2; exit 1; } ;;
    imgui)
      "${cm[@]}" -S "$root/web/deps/imgui" -DIMGUI_SOURCE_DIR="$src" -DSDL2_PREFIX="${prefix_of[libsdl2]}" \
        >"$dir/configure.log" 2>&1 || { tail -30 "$dir/configure.log" >&2; exit 1; } ;;
  esac
  local only=() t
  for t in "${targets[@]}"; do only+=(--target "$t"); done
  cmake --build "$b" -j "$jobs" "${only[@]}" >"$dir/build.log" 2>&1 || { tail -40 "$dir/build.log" >&2; exit 1; }
  if [ ${#targets[@]} -eq 0 ]; then
    cmake --install "$b" >"$dir/install.log" 2>&1 || { tail -20 "$dir/install.log" >&2; exit 1; }
  else
    # Part of a build does not install: the libraries and their headers, laid
    # out as the install would lay them.
    mkdir -p "$p/lib" "$p/include/$pkg"
    for t in "${targets[@]}"; do
      cp "$(find "$b" -name "lib$t.a" | head -1)" "$p/lib/"
      (cd "$src/src" && find "$t" -name '*.h' -exec cp --parents {} "$p/include/$pkg/" \;)
    done
    cp "$src"/src/*.h "$p/include/$pkg/"
  fi
  rm -rf "$src" "$b" "$dir/amalgamation"
  touch "$dir/done"
  echo "web.sh: built $pkg in $((SECONDS - began)) s"
}

mkdir -p "$cache"
build_dep libsdl2
build_dep bullet
build_dep sqlite3
build_dep imgui

# ---- the game ----
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DEC_WEB_SDL2="${prefix_of[libsdl2]}" -DEC_WEB_BULLET="${prefix_of[bullet]}" \
  -DEC_WEB_SQLITE="${prefix_of[sqlite3]}" -DEC_WEB_IMGUI="${prefix_of[imgui]}" >/dev/null
cmake --build build/web -j "$jobs"
echo "web.sh: built build/web/site: $(cd build/web/site && ls | grep -v '\.gz$\|\.br$' | tr '\n' ' ')"

if [ "$serve" = 1 ]; then
  exec python3 web/serve.py build/web/site
fi
