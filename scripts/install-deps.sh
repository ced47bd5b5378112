#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
# Usage: scripts/install-deps.sh [run|build|test|windows]
#   run:   what building and starting kelvara needs
#   build: what building everything the tests need takes (compilers and libraries, no test tools)
#   test:  everything, the test tools included
#   windows: what building kelvara.exe and its libraries for Windows takes
set -euo pipefail

what=${1:-test}

build_packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # The program's icon is drawn from its SVG.
  qt6-svg-dev
  libzip-dev
  # The cut files: the polygon library, and the engraving font built into the program.
  libgeos-dev hershey-fonts-data
)
run_packages=(
  qt6-translations-l10n
  fonts-noto-cjk fonts-ipafont-gothic
)
test_build_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libdxflib-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev
  # The installer's tests run its 64-bit build where 32-bit code cannot run.
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
)
# kelvara.exe and the libraries it links, built by scripts/build-windows-libs.sh.
windows_packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev libz-mingw-w64-dev
  dpkg-dev xz-utils perl python3 zip unzip
  # Qt's Japanese texts, carried inside kelvara.exe.
  qt6-translations-l10n
)
test_packages=(
  librsvg2-bin
  # Programs we did not write read the cut files: the DXF with ezdxf and LibreCAD's converter, the STL with admesh.
  python3-ezdxf librecad admesh
  desktop-file-utils appstream shared-mime-info dpkg-dev file fakeroot
  xvfb xauth x11-utils x11-xserver-utils xdotool openbox
  locales
  wine wine32:i386 wine64
)

case "$what" in
  run) packages=("${build_packages[@]}" "${run_packages[@]}") ;;
  build) packages=("${build_packages[@]}" "${test_build_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${run_packages[@]}" "${test_build_packages[@]}" "${test_packages[@]}"
    "${windows_packages[@]}") ;;
  windows) packages=("${build_packages[@]}" "${test_build_packages[@]}" "${windows_packages[@]}") ;;
  *) echo "usage: $0 [run|build|test|windows]" >&2; exit 2 ;;
esac
sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

need_i386=0
for p in "${packages[@]}"; do
  case "$p" in *:i386) need_i386=1 ;; esac
done
if [ "$need_i386" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Another install running on the machine is waited for, not failed on.
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  # dpkg need not sync every file it unpacks: an install cut short is simply run again.
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=900 -o Dpkg::Options::=--force-unsafe-io \
    "${missing[@]}" >/dev/null
fi

# Japanese texts of the installer need the ja_JP locale; the files written under a locale whose
# decimal mark is a comma are compared with those of the C locale under de_DE.
if [ "$what" = test ]; then
  generate=0
  for wanted in ja_JP de_DE; do
    if ! locale -a 2>/dev/null | grep -qi "^${wanted}\.utf-\?8$"; then
      if ! grep -q "^${wanted}.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
        echo "${wanted}.UTF-8 UTF-8" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
      fi
      generate=1
    fi
  done
  if [ "$generate" = 1 ]; then "${sudo_cmd[@]}" locale-gen >/dev/null; fi
fi
