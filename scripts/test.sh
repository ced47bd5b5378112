#!/usr/bin/env bash
# Installs what is missing, builds everything (native and Windows targets) and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
logs=$(mktemp -d)
trap 'wait; rm -rf "$logs"' EXIT

# The compilers and libraries first; the test tools (Wine the largest) install while the code compiles.
"$top/scripts/install-deps.sh" build
"$top/scripts/install-deps.sh" test >"$logs/deps" 2>&1 &
deps=$!
"$top/scripts/build.sh"
wait "$deps" || { cat "$logs/deps" >&2; echo "installing the test packages failed" >&2; exit 1; }
"$top/scripts/stage-app.sh" >/dev/null

# The native tests once more, built with the address and undefined-behaviour sanitizers. That build
# goes on beside the ordinary tests, which spend most of their time waiting for Wine; it yields the
# processor to them.
nice -n 10 "$top/scripts/sanitize.sh" >"$logs/sanitize" 2>&1 &
sanitize=$!

# Each installer test has its own Wine prefix and X display and spends most of its time waiting for
# Wine, so the tests run side by side, more at once than there are cores.
status=0
(cd "$top/build" && ctest --output-on-failure --timeout 900 -j"$(( $(nproc) + 2 ))") || status=1
sanitize_status=0
wait "$sanitize" || sanitize_status=1
echo "--- sanitizer build and tests"
if [ "$sanitize_status" = 0 ]; then
  grep -E 'tests passed|Total Test time' "$logs/sanitize"
else
  cat "$logs/sanitize"
  status=1
fi
exit "$status"
