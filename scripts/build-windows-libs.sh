#!/usr/bin/env bash
# Builds the libraries kelvara.exe links for 64-bit Windows from Debian's own source packages:
# a static qtbase of the same version as the native Qt, GEOS and libzip; zlib is Debian's mingw build.
# The result is cached outside the repository, so only the first run pays (about 70 CPU-minutes);
# a finished part is never built again, and a run cut short goes on where it stopped.
# Usage: scripts/build-windows-libs.sh [--print-dir]
#   --print-dir  prints the cache folder and exits 0 when the libraries are complete there, 1 if not
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=x86_64-w64-mingw32

version_of() { dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true; }
upstream() { local v=${1#*:}; v=${v%-*}; echo "${v%+*}"; }

# What the build depends on names the folder: the Debian versions and a digest of the recipe below.
qt_flags=(
  -release -static -static-runtime -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-glib -no-pkg-config -no-ssl -no-openssl
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -no-zstd
  -no-feature-sql -no-feature-testlib -no-feature-xml -no-feature-concurrent
  # The source package lacks the tablet library; DirectWrite (direct2d) stays on, the static
  # platform plugin needs its font engine.
  -no-feature-tabletevent -no-feature-vulkan
  -no-feature-androiddeployqt -no-feature-qmake -no-feature-sctp -no-feature-brotli -no-feature-gssapi
)
geos_flags=(-DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF -DBUILD_DOCUMENTATION=OFF)
zip_flags=(-DBUILD_SHARED_LIBS=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF
  -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF)

qt_version=$(version_of qt6-base-dev)
geos_version=$(version_of libgeos-dev)
zip_version=$(version_of libzip-dev)
zlib_version=$(version_of libz-mingw-w64-dev)
if [ -z "$qt_version" ] || [ -z "$geos_version" ] || [ -z "$zip_version" ] || [ -z "$zlib_version" ]; then
  [ "${1:-}" = --print-dir ] && exit 1
  "$top/scripts/install-deps.sh" windows
  qt_version=$(version_of qt6-base-dev) geos_version=$(version_of libgeos-dev)
  zip_version=$(version_of libzip-dev) zlib_version=$(version_of libz-mingw-w64-dev)
fi
recipe=$(printf '%s\n' "${qt_flags[@]}" "${geos_flags[@]}" "${zip_flags[@]}" | sha1sum | cut -c1-8)
name="windows-$target-qt$(upstream "$qt_version")-geos$(upstream "$geos_version")-libzip$(upstream "$zip_version")-zlib$(upstream "$zlib_version")-static-$recipe"
cache=${KELVARA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvara}/$name

if [ "${1:-}" = --print-dir ]; then
  echo "$cache"
  [ -f "$cache/done" ]
  exit
fi
[ -f "$cache/done" ] && { echo "$cache"; exit 0; }

"$top/scripts/install-deps.sh" windows
mkdir -p "$cache"
log() { echo "[$(date -u +%T)] $*"; }
jobs=${JOBS:-$(nproc)}
# Each finished step leaves a mark; the times go beside it for the README's figures.
step_done() { [ -f "$cache/marks/$1" ]; }
mark() { mkdir -p "$cache/marks"; echo "$(($(date +%s) - $2)) s" > "$cache/marks/$1"; log "$1 done in $(cat "$cache/marks/$1")"; }

# Source lists of the system's own Debian mirrors, in a private folder: the system's sources stay as they are.
apt_dir=$cache/apt
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources"
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
fetch_source() { # PACKAGE VERSION -> prints the unpacked folder
  local dir
  dir=$(ls -d "$cache/src/$1"-*/ 2>/dev/null | head -n1 || true)
  if [ -z "$dir" ]; then
    if ! step_done apt-lists; then
      local t=$(date +%s)
      mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
      for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" > "$apt_dir/sources/$(basename "$f")"
      done
      if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$apt_dir/sources/list.list"
      fi
      apt-get "${apt_opts[@]}" update -qq >&2
      mark apt-lists "$t" >&2
    fi
    rm -rf "$cache/src/$1.fetch"
    mkdir -p "$cache/src/$1.fetch"
    # The same Debian version as the native library; the newest of that release when it is gone.
    (cd "$cache/src/$1.fetch" && { apt-get "${apt_opts[@]}" source --download-only "$1=$2" >&2 \
      || apt-get "${apt_opts[@]}" source --download-only "$1" >&2; } && dpkg-source -x --no-check ./*.dsc >&2)
    local unpacked
    unpacked=$(ls -d "$cache/src/$1.fetch/$1"-*/ | head -n1)
    mv "$unpacked" "$cache/src/"
    rm -rf "$cache/src/$1.fetch"
    dir=$(ls -d "$cache/src/$1"-*/ | head -n1)
  fi
  echo "${dir%/}"
}

# Qt's generated toolchain file names this one by its absolute path: it stays here, beside the Qt it built.
toolchain=$cache/mingw64-toolchain.cmake
cat > "$toolchain.new" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER   $target-gcc-posix)
set(CMAKE_CXX_COMPILER $target-g++-posix)
set(CMAKE_RC_COMPILER  $target-windres)
set(CMAKE_AR           $target-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       $target-ranlib CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/$target $cache/prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
cmp -s "$toolchain.new" "$toolchain" && rm "$toolchain.new" || mv "$toolchain.new" "$toolchain"
prefix=$cache/prefix

case "$qt_version" in 6.4.2*) ;; *) echo "the native Qt is $qt_version; this recipe is for 6.4.2" >&2; exit 1 ;; esac


build_cmake_lib() { # NAME PACKAGE VERSION FLAGS...
  local name=$1 package=$2 version=$3; shift 3
  step_done "$name" && return 0
  local t src
  t=$(date +%s)
  src=$(fetch_source "$package" "$version")
  log "building $name"
  cmake -S "$src" -B "$cache/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$cache/build-$name" --parallel "$jobs"
  cmake --install "$cache/build-$name" >/dev/null
  mark "$name" "$t"
}
build_cmake_lib libzip libzip "$zip_version" "${zip_flags[@]}" \
  -DZLIB_INCLUDE_DIR=/usr/$target/include -DZLIB_LIBRARY=/usr/$target/lib/libz.a
build_cmake_lib geos geos "$geos_version" "${geos_flags[@]}"

# Qt last: the small libraries show within minutes whether the sources and the compiler are right.
if ! step_done qt; then
  t=$(date +%s)
  src=$(fetch_source qt6-base "$qt_version")
  mkdir -p "$cache/build-qt"
  cd "$cache/build-qt"
  if [ ! -f build.ninja ]; then
    log "configuring qtbase"
    "$src/configure" -prefix "$prefix" "${qt_flags[@]}" -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  fi
  log "building qtbase"
  cmake --build . --parallel "$jobs"
  cmake --install . >/dev/null
  mark qt "$t"
fi

# The sources and build trees are only needed while building (3 GB); the installed libraries stay.
du -sh "$cache" | sed 's/^/before tidying: /'
rm -rf "$cache/build-qt" "$cache/build-libzip" "$cache/build-geos" "$cache/src" "$cache/apt"
du -sh "$cache" | sed 's/^/kept: /'
touch "$cache/done"
log "the Windows libraries are in $cache"
echo "$cache"
