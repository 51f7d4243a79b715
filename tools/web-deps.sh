#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_mixer, FreeType, Bullet) for WebAssembly, from
# Debian's own source packages, into a prefix. Usage: tools/web-deps.sh [PREFIX]
# (default build-web-deps/prefix, or $ZIBU_WEB_PREFIX). Does nothing when the prefix is complete.
# The system's apt sources are left alone: a private apt configuration adds the deb-src line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
prefix="${1:-${ZIBU_WEB_PREFIX:-$root/build-web-deps/prefix}}"
mkdir -p "$prefix"
prefix="$(cd "$prefix" && pwd)"
work="$(dirname "$prefix")/work"
jobs="${ZIBU_WEB_JOBS:-$(nproc)}"

libs=(libSDL2.a libSDL2_mixer.a libfreetype.a libBulletDynamics.a libBulletCollision.a libLinearMath.a)
complete=1
for l in "${libs[@]}"; do [ -f "$prefix/lib/$l" ] || complete=0; done
if [ "$complete" = 1 ] && [ -f "$prefix/.zibu-web-deps" ]; then
  echo "web-deps: $prefix is already built"
  exit 0
fi
command -v emcmake >/dev/null || { echo "web-deps: emscripten is missing (tools/install-deps.sh installs it)" >&2; exit 1; }

# Debian's emscripten finds its node modules (acorn) only through NODE_PATH.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Source packages: the mirror the system's apt already uses, through a private configuration.
mirror="$(grep -rhoE 'https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null |
  head -n1 | tr -d ' ' || true)"
mirror="${mirror:-http://deb.debian.org/debian}"
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/src"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror%/} bookworm main" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")

declare -A version=([libsdl2]=2.26.5 [libsdl2-mixer]=2.6.2 [freetype]=2.12.1 [bullet]=3.24)
need_update=1
source_dir() {  # the unpacked tree of a source package, fetched and unpacked when missing
  local pkg="$1" d
  d="$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "${pkg}-${version[$pkg]}*" | head -n1)"
  if [ -z "$d" ]; then
    if [ "$need_update" = 1 ]; then
      apt-get "${apt_opts[@]}" -qq update
      need_update=0
    fi
    (cd "$work/src" && apt-get "${apt_opts[@]}" -qq source --download-only "$pkg" &&
      dpkg-source --no-check -x "$(ls -t ${pkg}_${version[$pkg]}*.dsc | head -n1)" >/dev/null)
    d="$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "${pkg}-${version[$pkg]}*" | head -n1)"
  fi
  echo "$d"
}

build() {  # build <package> <cmake options...>
  local pkg="$1"
  shift
  local src
  src="$(source_dir "$pkg")"
  echo "web-deps: building $pkg from $src"
  rm -rf "$work/build-$pkg"
  emcmake cmake -S "$src" -B "$work/build-$pkg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -Wno-dev "$@" >"$work/build-$pkg.log" 2>&1 ||
    { tail -n 30 "$work/build-$pkg.log" >&2; exit 1; }
  { cmake --build "$work/build-$pkg" -j"$jobs" && cmake --install "$work/build-$pkg"; } >>"$work/build-$pkg.log" 2>&1 ||
    { tail -n 30 "$work/build-$pkg.log" >&2; exit 1; }
}

start=$SECONDS
[ -f "$prefix/lib/libSDL2.a" ] ||
  build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_PTHREADS=OFF
[ -f "$prefix/lib/libSDL2_mixer.a" ] ||
  build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$prefix/lib/cmake/SDL2"
[ -f "$prefix/lib/libfreetype.a" ] ||
  build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
[ -f "$prefix/lib/libBulletDynamics.a" ] ||
  build bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
for l in "${libs[@]}"; do
  [ -f "$prefix/lib/$l" ] || { echo "web-deps: $l was not built" >&2; exit 1; }
done
touch "$prefix/.zibu-web-deps"
echo "web-deps: built into $prefix in $((SECONDS - start)) s"
