#!/usr/bin/env bash
# Run by desktop_session.sh inside the X session.
set -uo pipefail
app=$1
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; kill "$wm" 2>/dev/null; exit 1; }
wait_for() { # name regex; prints the window id
  timeout 40 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}
geometry() { # id: sets X Y WIDTH HEIGHT of the client area on the screen (xwininfo, which reparenting does not fool)
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}
stacked_above() { # upper lower: true when upper stands above lower
  local list
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local i=0 up=-1 low=-1
  for w in $list; do
    [ $((w)) -eq "$1" ] && up=$i
    [ $((w)) -eq "$2" ] && low=$i
    i=$((i + 1))
  done
  [ "$up" -gt "$low" ] && [ "$low" -ge 0 ]
}

openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
"$app/kelvara" >/dev/null 2>&1 &
pid=$!

main=$(wait_for "Kelvara　Ver\.2\.10") || true
[ -n "$main" ] || fail "the main window did not appear"
geometry "$main"
menu=$((HEIGHT - 528))
xdotool mousemove $((X + 528 + 41)) $((Y + menu + 510)) click 1 # 隣接図 検索
search=$(wait_for "^隣接図検索$") || true
[ -n "$search" ] || fail "the search window did not appear"
actions=$(xprop -id "$search" _NET_WM_ALLOWED_ACTIONS)
case "$actions" in *MAXIMIZE*|*RESIZE*) fail "the search window can be resized or maximised: $actions" ;; esac

# A name that is not in the catalogue: its question must stand above the search window kept on top.
geometry "$search"
smenu=$((HEIGHT - 242))
xdotool mousemove $((X + 100)) $((Y + smenu + 16)) click 1
xdotool key ctrl+a
xdotool type --delay 50 '富士'
xdotool mousemove $((X + 177)) $((Y + smenu + 16)) click 1 # GO！
box=$(wait_for "^Kelvara$") || true
[ -n "$box" ] || fail "the not-found question did not appear"
stacked_above "$box" "$search" || fail "the question opened below the search window"
[ "$(xdotool getactivewindow)" = "$box" ] || fail "the question does not have the keyboard"
xdotool key Escape
sleep 0.5

# A name that is there: no question.
xdotool mousemove $((X + 100)) $((Y + smenu + 16)) click 1
xdotool key ctrl+a
xdotool type --delay 50 '富士山'
xdotool mousemove $((X + 177)) $((Y + smenu + 16)) click 1
sleep 1.5
[ -z "$(xdotool search --onlyvisible --name '^Kelvara$' 2>/dev/null)" ] || fail "富士山 was not found in the catalogue"

# 設定, closed by the window manager: the search window comes back.
xdotool mousemove $((X + 20)) $((Y + smenu / 2)) click 1
settings=$(wait_for "ｶｼﾐｰﾙﾌｫﾙﾀﾞｰ設定") || true
[ -n "$settings" ] || fail "the settings window did not appear"
xdotool windowactivate --sync "$settings" key alt+F4
sleep 1
[ -n "$(xdotool search --onlyvisible --name '^隣接図検索$' 2>/dev/null)" ] || fail "closing the settings window left the search window hidden"

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
kill "$wm" 2>/dev/null
echo "desktop session: 1 passed, 0 failed"
