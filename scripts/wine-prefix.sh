# Sourced by the scripts that run setup.exe under Wine outside the tests.

# wine_for BUILD_DIR: sets wine, arch and windows (the folder of the setup build this machine can
# run: the 32-bit one, or the 64-bit test build where 32-bit code cannot run).
wine_for() {
  wine=wine arch=win32 windows=$1/setup-windows
  if ! /usr/lib/wine/wine --version >/dev/null 2>&1 && [ -x /usr/lib/wine/wine64 ]; then
    wine=/usr/lib/wine/wine64 arch=win64 windows=$1/setup-windows64
  fi
}

# wine_prefix BUILD_DIR NAME: a fresh prefix in a new temporary folder ($work), removed at exit;
# copied from the tests' template when the build has one.
wine_prefix() {
  work=$(mktemp -d "/tmp/$2-XXXXXX")
  export WINEARCH=$arch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEPREFIX=$work/pfx
  trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
  if [ -f "$1/wine-template/system.reg" ]; then
    cp -a "$1/wine-template" "$WINEPREFIX"
  else
    "$wine" wineboot -i >/dev/null 2>&1
  fi
}
