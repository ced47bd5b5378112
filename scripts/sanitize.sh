#!/usr/bin/env bash
# Builds the native code and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the native tests there (the installer's Wine tests, the desktop session and the
# install and package checks run in the ordinary build). Third-party reports are suppressed by library
# name in tests/sanitizers. As in the ordinary build, the native code compiles in batches of several
# files. Each test program runs as eight processes here, each taking an eighth of its tests, where the
# ordinary build starts one per test.
# Usage: scripts/sanitize.sh [build|test]   (both when not given)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
case "$what" in all | build | test) ;; *) echo "usage: $0 [build|test]" >&2; exit 2 ;; esac

if [ "$what" != test ]; then
  source "$top/scripts/compiler-cache.sh"
  cmake -S "$top" -B "$top/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVARA_SANITIZE=ON -DCMAKE_UNITY_BUILD=ON \
    -DKELVARA_TEST_SHARDS=8 "${compiler_cache[@]}" -DSETUP_WINDOWS=OFF -DKELVARA_BENCH=OFF >/dev/null
  cmake --build "$top/build-asan" -- -j"$(nproc)"
fi
if [ "$what" != build ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$top/tests/sanitizers/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="suppressions=$top/tests/sanitizers/ubsan.supp:print_stacktrace=1:halt_on_error=1"
  cd "$top/build-asan"
  ctest --output-on-failure --timeout 900 -j"$(nproc)" -E 'kelvara_desktop_session|kelvara_install|kelvara_package'
fi
