#!/usr/bin/env bash
# Lays out build/app/: the program beside its catalogue, its settings and the map sub-folder,
# with the settings pointing at the bundled sample sheets.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
app="$top/build/app"
mkdir -p "$app/map" "$app/mem"
cp "$top/build/bin/kelvara" "$app/"
cp "$top/kelvara/data/mem/"*.mem "$app/mem/"
# The catalogue is the user's record of owned sheets: never overwrite one that is already staged.
[ -f "$app/Myzumei.csv" ] || cp "$top/kelvara/data/Myzumei.csv" "$app/"
[ -f "$app/kash.csv" ] || cp "$top/kelvara/data/kash.csv" "$app/" # its map folder "mem" lies beside the program
echo "$app"
