#!/usr/bin/env bash
# Configures and builds everything into build/ (native programs, tests, benchmarks and setup.exe).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/compiler-cache.sh"
# Line tables only: a backtrace still names file and line, and the tests compile in half the time.
# The sanitizer build (scripts/sanitize.sh) carries full debug information.
optimised="-O2 -g1 -DNDEBUG"
# Everything compiles in batches of several files to a unit, as in the sanitizer build.
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON "${compiler_cache[@]}" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimised" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$optimised" "$@" >/dev/null
cmake --build "$top/build" -- -j"$(nproc)"
