#!/usr/bin/env bash
# Run by desktop_session.sh inside the X session.
set -uo pipefail
app=$1
pid= wm=
log=$app/kelvara.out
fail() { # says what the screen held, so that a failure on another machine can be read
  echo "FAIL: $*"
  [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null && echo "the program is no longer running"
  echo "windows:"
  for w in $(xdotool search --name . 2>/dev/null); do
    echo "  $w $(xdotool getwindowname "$w" 2>/dev/null) ($(xwininfo -id "$w" | sed -n 's/.*Map State: *//p'))"
  done
  echo "the program's output:"
  [ -e "$log" ] && sed 's/^/  /' "$log"
  kill $pid $wm 2>/dev/null
  exit 1
}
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

# The window manager says it is ready only once it manages new windows: a window mapped while it is
# still starting can be left unmapped for good.
ready=$app/wm-ready
openbox --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do [ -e "$ready" ] && break; sleep 0.1; done
[ -e "$ready" ] || fail "the window manager did not start"
"$app/kelvara" >"$log" 2>&1 &
pid=$!

main=$(wait_for "Kelvara　Ver\.2\.10") || true
[ -n "$main" ] || fail "the main window did not appear"
# Read whole first: grep -q would close the pipe on xprop mid-write, which pipefail counts as failing.
[[ $(xprop -id "$main" _NET_WM_ICON) == *"Icon ("* ]] || fail "the main window shows no icon of its own"
geometry "$main"
menu=$((HEIGHT - 528))
xdotool mousemove $((X + 528 + 41)) $((Y + menu + 510)) click 1 # 隣接図 検索
search=$(wait_for "^隣接図検索$") || true
[ -n "$search" ] || fail "the search window did not appear"
actions=$(xprop -id "$search" _NET_WM_ALLOWED_ACTIONS)
case "$actions" in *MAXIMIZE*|*RESIZE*) fail "the search window can be resized or maximised: $actions" ;; esac

# Typing a character that no key carries makes xdotool remap a key just then, and a busy program can
# read the key press before the new map and lose the character: the names' characters get keys first.
free_codes=($(xmodmap -pke | awk 'NF == 3 && $1 == "keycode" { print $2 }'))
i=0
for ch in U5BCC U58EB U5C71; do # 富 士 山
  xmodmap -e "keycode ${free_codes[$i]} = $ch"
  i=$((i + 1))
done
sleep 0.5

# A name that is not in the catalogue: its question must stand above the search window kept on top.
geometry "$search"
smenu=$((HEIGHT - 242))
xdotool mousemove $((X + 100)) $((Y + smenu + 16)) click 1
xdotool key ctrl+a
xdotool type --delay 50 '富山'
xdotool mousemove $((X + 177)) $((Y + smenu + 16)) click 1 # GO！
box=$(wait_for "^Kelvara$") || true
[ -n "$box" ] || fail "the not-found question did not appear"
stacked_above "$box" "$search" || fail "the question opened below the search window"
[ "$(xdotool getactivewindow)" = "$box" ] || fail "the question does not have the keyboard"
xdotool key Escape
for _ in $(seq 50); do [ -z "$(xdotool search --onlyvisible --name '^Kelvara$' 2>/dev/null)" ] && break; sleep 0.1; done

# Part of a name that is there: no question.
xdotool mousemove $((X + 100)) $((Y + smenu + 16)) click 1
xdotool key ctrl+a
xdotool type --delay 50 '富士'
xdotool mousemove $((X + 177)) $((Y + smenu + 16)) click 1
sleep 1.5
[ -z "$(xdotool search --onlyvisible --name '^Kelvara$' 2>/dev/null)" ] || fail "富士 did not find 富士山 in the catalogue"

# The beginning of a code that several sheets share: the list opens beside the search window, and a
# double-click on a sheet chooses it and closes the list.
xdotool mousemove $((X + 100)) $((Y + smenu + 16)) click 1
xdotool key ctrl+a
xdotool type --delay 50 '52387'
xdotool mousemove $((X + 177)) $((Y + smenu + 16)) click 1
list=$(wait_for "^こんなん出ました$") || true
[ -n "$list" ] || fail "the candidate list did not appear"
sleep 0.5
geometry "$list"
LX=$X LY=$Y LW=$WIDTH
geometry "$search"
[ "$LX" -gt $((X + WIDTH)) ] && [ "$LX" -lt $((X + WIDTH + 60)) ] ||
  fail "the candidate list at $LX,$LY is not beside the search window at $X,$Y (width $WIDTH)"
[ "$LY" -ge $((Y - 10)) ] && [ "$LY" -le $((Y + 40)) ] || fail "the candidate list at $LX,$LY is not level with the search window at $X,$Y"
[ -n "${SHOTS:-}" ] && import -window root "$SHOTS/candidates.png"
xdotool mousemove $((LX + 40)) $((LY + 16 + 8)) click --repeat 2 --delay 80 1
for _ in $(seq 50); do [ -z "$(xdotool search --onlyvisible --name '^こんなん出ました$' 2>/dev/null)" ] && break; sleep 0.1; done
[ -z "$(xdotool search --onlyvisible --name '^こんなん出ました$' 2>/dev/null)" ] || fail "a double-click on a candidate left the list open"

# 設定, closed by the window manager: the search window comes back.
xdotool mousemove $((X + 20)) $((Y + smenu / 2)) click 1
settings=$(wait_for "ｶｼﾐｰﾙﾌｫﾙﾀﾞｰ設定") || true
[ -n "$settings" ] || fail "the settings window did not appear"
xdotool windowactivate --sync "$settings" key alt+F4
back=$(timeout 10 xdotool search --sync --onlyvisible --name '^隣接図検索$' 2>/dev/null | head -n 1) || true
[ -n "$back" ] || fail "closing the settings window left the search window hidden"

# Sheets handed over by later starts: the second asks before the first one's mosaic goes, and
# answering leaves the program running.
"$app/kelvara" "$app/mem/533805.mem" >/dev/null 2>&1 || fail "the first sheet was not handed over"
sleep 2
"$app/kelvara" "$app/mem/523875.mem" >/dev/null 2>&1 || fail "the second sheet was not handed over"
box=$(wait_for "^この画面を消しますか？$") || true
[ -n "$box" ] || fail "no question before the drawn sheet went"
xdotool windowactivate --sync "$box" key Return
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the program ended once the question was answered"

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
kill "$wm" 2>/dev/null
echo "desktop session: 1 passed, 0 failed"
