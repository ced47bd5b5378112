#!/usr/bin/env bash
# Installs what is missing, builds everything (native and Windows targets) and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" test
"$top/scripts/build.sh"
"$top/scripts/stage-app.sh" >/dev/null
# The native tests run once more, built with the address and undefined-behaviour sanitizers. That
# build goes on while the ordinary tests run, which mostly wait for Wine.
asan_log="$top/build/sanitizer-build.log"
"$top/scripts/sanitize.sh" build >"$asan_log" 2>&1 &
asan_build=$!
cd "$top/build"
# Each installer test has its own Wine prefix and X display and spends most of its time waiting for
# Wine, so the tests run side by side, more at once than there are cores.
status=0
ctest --output-on-failure --timeout 900 -j"$(( $(nproc) + 2 ))" || status=$?
if ! wait "$asan_build"; then
  cat "$asan_log"
  echo "the sanitizer build failed" >&2
  exit 1
fi
[ "$status" = 0 ] || exit "$status"
"$top/scripts/sanitize.sh" test
