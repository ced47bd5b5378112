#!/usr/bin/env bash
# Installs what is missing, builds everything (native and Windows targets) and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
logs=$(mktemp -d)
trap 'wait; rm -rf "$logs"' EXIT

# The compilers and libraries first. The test tools (Wine the largest) install while the code
# compiles, and the sanitizer build goes on beside the ordinary one at a lower priority, filling the
# time the ordinary build and the Wine tests leave a core idle.
"$top/scripts/install-deps.sh" build
"$top/scripts/install-deps.sh" test >"$logs/deps" 2>&1 &
deps=$!
nice -n 10 "$top/scripts/sanitize.sh" build >"$logs/sanitize" 2>&1 &
sanitize_build=$!
"$top/scripts/build.sh"
wait "$deps" || { cat "$logs/deps" >&2; echo "installing the test packages failed" >&2; exit 1; }
"$top/scripts/stage-app.sh" >/dev/null

# The Windows package is made and tried under Wine only where its libraries were built before: their
# first build takes an hour, which the test command does not spend.
windows=
if "$top/scripts/build-windows-libs.sh" --print-dir >/dev/null 2>&1; then
  (nice -n 10 "$top/scripts/package-windows.sh" >"$logs/windows" 2>&1 &&
    "$top/tests/kelvara/install/windows_package_test.sh" "$top/dist/kelvara-"*"-windows" "$top/build" \
      "$top/build/kelvara-windows" >>"$logs/windows" 2>&1) &
  windows=$!
fi

# Each installer test has its own Wine prefix and X display and spends most of its time waiting for
# Wine, so the tests run side by side, more at once than there are cores, and the sanitizer tests run
# beside them at the lower priority.
(cd "$top/build" && ctest --output-on-failure --timeout 900 -j"$(( $(nproc) + 2 ))") &
ordinary=$!
sanitize_status=0
if wait "$sanitize_build"; then
  nice -n 10 "$top/scripts/sanitize.sh" test >>"$logs/sanitize" 2>&1 || sanitize_status=1
else
  sanitize_status=1
fi
status=0
wait "$ordinary" || status=1
echo "--- Windows package"
if [ -z "$windows" ]; then
  echo "skipped: the Windows libraries are not built (scripts/build-windows-libs.sh builds them once, about 70 CPU-minutes)"
elif wait "$windows"; then
  grep -E 'under Wine' "$logs/windows"
else
  cat "$logs/windows"
  status=1
fi
echo "--- sanitizer build and tests"
if [ "$sanitize_status" = 0 ]; then
  grep -E 'tests passed|Total Test time' "$logs/sanitize"
else
  cat "$logs/sanitize"
  status=1
fi
exit "$status"
