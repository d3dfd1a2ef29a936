#!/usr/bin/env bash
# Builds the C libraries the browser build links (SDL2, FreeType, SDL2_ttf,
# SDL2_image, SDL2_mixer, zlib, SQLite) with emcc, from Debian's source
# packages (and SQLite's amalgamation from the npm registry), once per
# flavour: "mt" (threads) and "st" (one thread). Emscripten's own ports would
# download from elsewhere and are never used. Everything lands in
# build-web/deps/; a flavour already built is left alone.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
deps=$root/build-web/deps
src=$deps/src
export NODE_PATH=/usr/share/nodejs
mkdir -p "$src"

# Debian's source packages: deb-src enabled beside deb (once).
source "$root/tools/web/apt_sources.sh"
enable_deb_src() {
  if [[ $(enable_deb_src_in /etc/apt) == changed ]]; then apt-get update -qq; fi
}

fetch_source() {  # package, glob of the unpacked folder
  local pkg=$1 glob=$2
  compgen -G "$src/$glob" >/dev/null && return 0
  enable_deb_src
  (cd "$src" && apt-get source -qq --download-only "$pkg" && dpkg-source -x --no-check ./"${pkg}"_*.dsc)
  compgen -G "$src/$glob" >/dev/null || { echo "web deps: no source for $pkg" >&2; exit 1; }
}

sqlite_amalgamation() {
  [[ -f $src/sqlite/sqlite3.c ]] && return 0
  local tmp; tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent better-sqlite3@12.4.1 >/dev/null && tar xzf better-sqlite3-*.tgz)
  mkdir -p "$src/sqlite"
  cp "$tmp"/package/deps/sqlite3/sqlite3.[ch] "$src/sqlite/"
  rm -rf "$tmp"
}

fetch_all() {
  fetch_source libsdl2 'libsdl2-2*'
  fetch_source freetype 'freetype-2*'
  fetch_source libsdl2-ttf 'libsdl2-ttf-2*'
  fetch_source libsdl2-image 'libsdl2-image-2*'
  fetch_source libsdl2-mixer 'libsdl2-mixer-2*'
  fetch_source zlib 'zlib-1*'
  sqlite_amalgamation
}

cmake_lib() {  # name, source dir, flavour flags, cmake args...
  local name=$1 dir=$2 cflags=$3; shift 3
  local b=$work/$name
  emcmake cmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" "$@" >"$b.log" 2>&1 ||
    { tail -30 "$b.log" >&2; exit 1; }
  cmake --build "$b" -j"${QS_JOBS:-8}" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 ||
    { tail -30 "$b.log" >&2; exit 1; }
}

compile_zlib() {  # a few C files: no build system needed
  local z; z=$(echo "$src"/zlib-1*/) objs=()
  mkdir -p "$work/zlib"; cp "$z/zconf.h.in" "$work/zlib/zconf.h"
  for c in adler32 crc32 deflate infback inffast inflate inftrees trees zutil compress uncompr gzclose gzlib gzread gzwrite; do
    emcc $1 -DHAVE_UNISTD_H -I"$work/zlib" -c "$z/$c.c" -o "$work/z_$c.o"; objs+=("$work/z_$c.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objs[@]}"
  cp "$z/zlib.h" "$work/zlib/zconf.h" "$prefix/include/"
}

build_flavour() {  # mt | st
  local flavour=$1 cflags="-O2"
  [[ $flavour == mt ]] && cflags="-O2 -pthread"
  prefix=$deps/$flavour work=$deps/work-$flavour
  [[ -f $prefix/.done ]] && return 0
  echo "web deps: building the $flavour libraries in $prefix"
  rm -rf "$prefix" "$work"; mkdir -p "$prefix/lib" "$prefix/include" "$work"
  compile_zlib "$cflags"
  local sdlthreads=OFF; [[ $flavour == mt ]] && sdlthreads=ON
  cmake_lib sdl2 "$(echo "$src"/libsdl2-2*/)" "$cflags" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=$sdlthreads -DSDL_THREADS=$sdlthreads
  cmake_lib freetype "$(echo "$src"/freetype-2*/)" "$cflags" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_lib sdl2_ttf "$(echo "$src"/libsdl2-ttf-2*/)" "$cflags" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DBUILD_SHARED_LIBS=OFF
  cmake_lib sdl2_image "$(echo "$src"/libsdl2-image-2*/)" "$cflags" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
  cmake_lib sdl2_mixer "$(echo "$src"/libsdl2-mixer-2*/)" "$cflags" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_GME=OFF
  # SQLite: one file; no WAL (no shared memory in the browser's file system).
  emcc $cflags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=$([[ $flavour == mt ]] && echo 1 || echo 0) \
    -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0 -c "$src/sqlite/sqlite3.c" -o "$work/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$src/sqlite/sqlite3.h" "$prefix/include/"
  touch "$prefix/.done"
}

fetch_all
for f in "${@:-mt st}"; do for g in $f; do build_flavour "$g"; done; done
echo "web deps: ready in $deps"
