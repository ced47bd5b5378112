#!/usr/bin/env bash
# Configures and builds everything into build/ (native programs, tests, benchmarks and setup.exe).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/compiler-cache.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler_cache[@]}" "$@" >/dev/null
cmake --build "$top/build" -- -j"$(nproc)"
