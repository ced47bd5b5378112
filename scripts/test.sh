#!/usr/bin/env bash
# Installs what is missing, builds everything (native and Windows targets) and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" test
"$top/scripts/build.sh"
"$top/scripts/stage-app.sh" >/dev/null
cd "$top/build"
# Each installer test has its own Wine prefix and X display and spends most of its time waiting for
# Wine, so the tests run side by side, more at once than there are cores.
ctest --output-on-failure --timeout 900 -j"$(( $(nproc) + 2 ))"
# The native tests once more, built with the address and undefined-behaviour sanitizers.
"$top/scripts/sanitize.sh"
