#!/usr/bin/env bash
# The real program in a desktop session: Xvfb with a window manager, started from an app folder laid
# out as the staging script lays it (relative map folder included). Checks what offscreen tests cannot:
# the main window shows the program's icon, a question asked while the search window is kept on top
# opens above it and takes the keyboard, the search window has a fixed border, its catalogue answers
# to part of a name, the candidate list opens beside it and closes on a double-click, closing the
# settings window from the window manager brings the search window back, and a sheet handed over by a
# later start asks before the mosaic on the screen goes.
set -euo pipefail
program=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
app=$(mktemp -d)
trap 'rm -rf "$app"' EXIT
cp "$program" "$app/kelvara"
cp "$data/Myzumei.csv" "$data/kash.csv" "$app/"
mkdir "$app/map"
cp -r "$data/mem" "$app/mem"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1024x768x24" bash "$here/desktop_session_steps.sh" "$app"
