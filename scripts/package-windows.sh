#!/usr/bin/env bash
# Makes the Windows package: dist/kelvara-VERSION-windows/ (Setup.exe, its Setup.ini, kelvara.exe and
# the shipped files) and the same as a .zip. The first run builds the Windows libraries (about 70
# CPU-minutes, see scripts/build-windows-libs.sh); later runs build only kelvara.exe.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/compiler-cache.sh"
target=x86_64-w64-mingw32

"$top/scripts/build-windows-libs.sh" >&2
libs=$("$top/scripts/build-windows-libs.sh" --print-dir)
prefix=$libs/prefix
[ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ] || { echo "no Windows Qt in $libs" >&2; exit 1; }

# kelvara.exe: one static program in a build folder of its own. Each source compiles alone there:
# in batches, the macros of <windows.h> that some include would reach the others.
build=$top/build/kelvara-windows
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${compiler_cache[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DKELVARA_TESTS=OFF -DKELVARA_BENCH=OFF -DSETUP_BUILD=OFF >/dev/null
# With it the tests of the rules that differ on Windows, which the Wine test runs.
cmake --build "$build" --target kelvara kelvara_console kelvara_platform_tests -- -j"$(nproc)"
exe=$build/bin/kelvara.exe
# Anything but Windows' own libraries would have to be shipped beside it: the compiler's runtime,
# Qt, libzip or GEOS as DLLs mean the static link went wrong.
foreign=$("$target-objdump" -p "$exe" "$build/bin/kelvara.com" | sed -n 's/^\s*DLL Name: //p' | grep -iE '^(lib|qt|zlib|geos)' || true)
if [ -n "$foreign" ]; then
  echo "kelvara.exe needs libraries Windows does not have:" $foreign >&2
  exit 1
fi

# Setup.exe: the installer's 32-bit deliverable, from the native build.
setup=$top/build/setup-windows/setup.exe
if [ ! -f "$setup" ]; then
  "$top/scripts/build.sh" >/dev/null
fi

version=$(sed -n 's/^project(kelvara_suite VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
name=kelvara-$version-windows
dist=$top/dist/$name
rm -rf "$dist" "$top/dist/$name.zip"
mkdir -p "$dist/mem"
cp "$setup" "$dist/Setup.exe"
"$target-strip" -o "$dist/kelvara.exe" "$exe"
"$target-strip" -o "$dist/kelvara.com" "$build/bin/kelvara.com"
cp "$top/kelvara/data/Myzumei.csv" "$top/kelvara/data/kash.csv" "$dist/"
cp "$top/kelvara/data/mem/"*.mem "$dist/mem/"

# The installer reads its script and shows the readme in the system's code page, 932 where the
# program's users are; Windows text files end their lines in CR LF.
windows_text() { sed 's/$/\r/' "$1" | iconv -f UTF-8 -t CP932 > "$2"; }
windows_text "$top/kelvara/desktop/windows/ReadMe.txt" "$dist/ReadMe.txt"
{
  grep -v '^;' "$top/kelvara/desktop/windows/Setup.ini"
  n=$(grep -c '^[0-9]*=' <(sed -n '/^\[CopyFile\]/,$p' "$top/kelvara/desktop/windows/Setup.ini"))
  for sheet in "$dist"/mem/*.mem; do
    echo "$n=mem\\$(basename "$sheet")"
    n=$((n + 1))
  done
} > "$dist/Setup.ini.utf8"
windows_text "$dist/Setup.ini.utf8" "$dist/Setup.ini"
rm "$dist/Setup.ini.utf8"

(cd "$top/dist" && zip -qr -X "$name.zip" "$name")
echo "$dist"
echo "$top/dist/$name.zip"
