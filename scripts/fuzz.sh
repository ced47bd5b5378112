#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 60 seconds).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$top/scripts/install-deps.sh" run
command -v clang++ >/dev/null || { echo "clang++ is needed for the fuzz targets"; exit 1; }
CXX=clang++ cmake -S "$top/fuzz" -B "$top/build-fuzz" -G Ninja >/dev/null
cmake --build "$top/build-fuzz"
for target in "$top"/build-fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  echo "== $(basename "$target")"
  mkdir -p "$top/build-fuzz/corpus/$(basename "$target")"
  "$target" -max_total_time="$seconds" -max_len=4096 "$top/build-fuzz/corpus/$(basename "$target")" 2>&1 | tail -n 2
done
