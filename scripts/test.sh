#!/usr/bin/env bash
# Installs what is missing, builds everything (native and Windows targets) and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" test
"$top/scripts/build.sh"
"$top/scripts/stage-app.sh" >/dev/null
cd "$top/build"
ctest --output-on-failure --timeout 900 -j1
# The native tests once more, built with the address and undefined-behaviour sanitizers.
"$top/scripts/sanitize.sh"
