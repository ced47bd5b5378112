#!/usr/bin/env bash
# Copying speed of the installer against xcopy of the same files, under Wine
# in one prefix, runs alternating. Prints the time of each run and the time
# per file past the fixed start (a run with no files).
# Usage: bench/setup-copy-bench.sh [BUILD_DIR] [RUNS] [COUNTS...]
set -euo pipefail

build=$(realpath "${1:-build}")
runs=${2:-2}
counts=("${@:3}")
[ "${#counts[@]}" -gt 0 ] || counts=(1000 4000)
source "$(dirname "$(realpath "$0")")/../scripts/wine-prefix.sh"
wine_for "$build"
[ -f "$windows/setup.exe" ] || { echo "no setup.exe under $windows" >&2; exit 1; }

if [ -z "${SETUP_BENCH_IN_X:-}" ]; then
  SETUP_BENCH_IN_X=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$runs" "${counts[@]}"
fi

wine_prefix "$build" setup-bench
c=$WINEPREFIX/drive_c
"$wine" cmd /c exit >/dev/null 2>&1  # the prefix's server is up before the first timing

# package N: C:\bench\N with the installer, a script copying N files of 10 KB, and the files.
package() {
  local dir=$c/bench/$1
  mkdir -p "$dir/files"
  cp "$windows/setup.exe" "$dir/Setup.exe"
  {
    printf '[Setup]\r\nName=Bench\r\nAuto=1\r\nNoUninstall=1\r\n[Root]\r\nName=BenchOut\r\n[CopyFile]\r\n'
    for ((i = 0; i < $1; i++)); do printf '%d=files\\f%d.bin\r\n' "$i" "$i"; done
  } >"$dir/Setup.pristine"
  for ((i = 0; i < $1; i++)); do head -c 10240 /dev/zero >"$dir/files/f$i.bin"; done
}

now() { date +%s.%N; }
calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }

time_setup() {  # N: seconds of one installation into a fresh folder
  rm -rf "$c/BenchOut"; mkdir -p "$c/BenchOut/files"
  cp "$c/bench/$1/Setup.pristine" "$c/bench/$1/Setup.ini"
  local start; start=$(now)
  (cd "$c/bench/$1" && "$wine" Setup.exe >/dev/null 2>&1)
  calc "$(now) - $start"
}

time_xcopy() {  # N: seconds of one xcopy of the same files
  rm -rf "$c/BenchX"
  local start; start=$(now)
  "$wine" xcopy /E /I /Q /Y "C:\\bench\\$1\\files" 'C:\BenchX\files' >/dev/null 2>&1
  calc "$(now) - $start"
}

declare -A setup_t xcopy_t
for n in 0 "${counts[@]}"; do
  package "$n"
  s=0 x=0
  for ((r = 1; r <= runs; r++)); do
    ts=$(time_setup "$n"); tx=$(time_xcopy "$n")
    printf '%5d files, run %d: setup %6.2f s, xcopy %6.2f s\n' "$n" "$r" "$ts" "$tx"
    s=$(calc "$s + $ts"); x=$(calc "$x + $tx")
  done
  setup_t[$n]=$(calc "$s / $runs"); xcopy_t[$n]=$(calc "$x / $runs")
done
for n in "${counts[@]}"; do
  ps=$(calc "(${setup_t[$n]} - ${setup_t[0]}) * 1000 / $n")
  px=$(calc "(${xcopy_t[$n]} - ${xcopy_t[0]}) * 1000 / $n")
  printf '%5d files: per file past the fixed start: setup %s ms, xcopy %s ms (ratio %s)\n' \
    "$n" "$ps" "$px" "$(calc "$ps / $px")"
done
