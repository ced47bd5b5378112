#!/usr/bin/env bash
# Starts the real program on the xcb platform under Xvfb and waits for its main window to appear.
set -euo pipefail
program=$1
app=$(mktemp -d)
trap 'rm -rf "$app"' EXIT
cp "$program" "$app/kelvara"
export QT_QPA_PLATFORM=xcb
export TMPDIR="$app" # a lock of its own, whatever else runs here
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$0/kelvara" 2>/dev/null &
  pid=$!
  found=$(timeout 30 xdotool search --sync --name "Kelvara　Ver.2.10" | head -n 1) || true
  geometry=$( [ -n "$found" ] && xdotool getwindowgeometry "$found" || true)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -z "$found" ]; then echo "the main window did not appear"; exit 1; fi
  echo "main window: $geometry"
' "$app"
