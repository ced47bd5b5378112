#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 60 seconds).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$top/scripts/install-deps.sh" run
command -v clang++ >/dev/null || { echo "clang++ is needed for the fuzz targets"; exit 1; }
CXX=clang++ cmake -S "$top/fuzz" -B "$top/build-fuzz" -G Ninja >/dev/null
cmake --build "$top/build-fuzz"
# Real files start the whole-file targets off where the program's inputs are.
seeds() {
  case "$1" in
    fuzz_mesh_file) echo "$top/kelvara/data/mem" ;;
    fuzz_catalog) echo "$top/kelvara/data/Myzumei.csv" ;;
    fuzz_settings) echo "$top/kelvara/data/kash.csv" ;;
    fuzz_gml_dem) echo "$top/tests/fixtures/gsi-dem" ;;
  esac
}
for target in "$top"/build-fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  echo "== $name"
  corpus="$top/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seed=$(seeds "$name")
  if [ -n "$seed" ] && [ -z "$(ls -A "$corpus")" ]; then
    find "$seed" -maxdepth 1 -type f -size -1100k -exec cp {} "$corpus/" \;
  fi
  "$target" -max_total_time="$seconds" -max_len=1200000 -print_final_stats=1 "$corpus" 2>&1 | grep -E 'DONE|Done|ERROR|SUMMARY' | tail -n 3
done
