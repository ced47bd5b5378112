#!/usr/bin/env bash
# The Windows package under Wine, in a fresh 64-bit prefix: setup installs it without a click, the
# installed kelvara.exe answers on the console and makes the same pattern files as the Linux build,
# its main window opens with Japanese text, a .kpx opens in it, and the uninstall takes everything back.
# Usage: windows_package_test.sh DIST_FOLDER NATIVE_BUILD_FOLDER [WINDOWS_BUILD_FOLDER]
# With the Windows build folder it first runs the tests of the platform rules built there.
set -euo pipefail
dist=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
windows_build=${3:-}
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"; fi

tmp=$(mktemp -d /tmp/kelvara-windows-XXXXXX)
keep=${KELVARA_WINE_KEEP:-}
cleanup() { wineserver -k 2>/dev/null || true; [ -n "$keep" ] || rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; [ -z "$keep" ] || echo "prefix kept in $tmp" >&2; exit 1; }

# kelvara.exe is a 64-bit program; the 32-bit Setup.exe runs beside it where the machine runs 32-bit
# code, else the installer's 64-bit test build stands in for it.
wine=wine
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then wine=/usr/lib/wine/wine64; fi
# Wine runs without address randomisation (a heap placed at random can take the page Wine needs) and
# as Japanese Windows, whose installer reads its script in code page 932. The shell's own tools keep
# the C locale, as Wine's answers come in that code page.
jp=(env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 setarch "$(uname -m)" -R)
w() { "${jp[@]}" "$wine" "$@"; }
export LC_ALL=C
export WINEARCH=win64 WINEPREFIX=$tmp/pfx WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$tmp/home
mkdir -p "$HOME"
w wineboot -i >/dev/null 2>&1
wineserver -w
# wineboot links Desktop, Documents and the like to the Unix home; the prefix keeps folders of its own.
for link in "$WINEPREFIX"/drive_c/users/*/*; do
  if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
done
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
w reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
  /v Tahoma /t REG_MULTI_SZ /d 'ipag.ttf,IPAGothic' /f >/dev/null 2>&1
wineserver -w

if [ -n "$windows_build" ]; then
  w "$windows_build/bin/kelvara_platform_tests.exe" >"$tmp/platform.log" 2>&1 ||
    { tr -d '\r' <"$tmp/platform.log" | grep -a -E 'FAILED|Failure|error' >&2; fail "the platform tests under Wine"; }
  echo "platform tests under Wine: $(tr -d '\r' <"$tmp/platform.log" | grep -a 'PASSED' | tail -n1)"
fi

c=$WINEPREFIX/drive_c
pkg=$c/pkg
cp -r "$dist" "$pkg"
if [ "$wine" != wine ]; then cp "$build/setup-windows64/setup.exe" "$pkg/Setup.exe"; fi
# Unattended: the same script, started and uninstalled without its dialogs.
sed -i 's/^Auto=0\r$/Auto=1\r/; s/^\[Del\]\r$/[Del]\r\nAuto=1\r/' "$pkg/Setup.ini"
grep -q '^Auto=1' "$pkg/Setup.ini" || fail "could not make the script unattended"

# The installer takes its files from the folder it is started in, as from a double click.
(cd "$pkg" && WINEDEBUG=err+all timeout 180 "${jp[@]}" "$wine" Setup.exe >"$tmp/setup.log" 2>&1) || fail "setup did not finish"
wineserver -w
# A 32-bit installer on 64-bit Windows is given the 32-bit programs folder.
inst=$c/Program\ Files\ \(x86\)/Kelvara
[ -d "$inst" ] || inst=$c/Program\ Files/Kelvara
for f in kelvara.exe Setup.exe Setup.ini ReadMe.txt Myzumei.csv kash.csv mem/533805.mem; do
  [ -f "$inst/$f" ] || fail "not installed: $f"
done
[ -d "$inst/map" ] || fail "no map folder"
cmp -s "$inst/kelvara.exe" "$dist/kelvara.exe" || fail "kelvara.exe differs from the package's"
reg() { w reg query "$@" 2>/dev/null | tr -d '\r'; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvara'
reg "$uninstall_key" | grep >/dev/null 'DisplayName.*Kelvara' || fail "no uninstall entry"
for ext in .kpx .kpm; do
  class=$(reg "HKCR\\$ext" /ve | sed -n 's/.*REG_SZ\s*//p')
  [ -n "$class" ] || fail "$ext is not associated"
  reg "HKCR\\$class\\shell\\open\\command" /ve | grep -i >/dev/null 'Kelvara\\kelvara.exe" "%1"' || fail "$ext opens with something else"
done
links=$(find "$c" -iname '*.lnk' -path '*Kelvara*' | wc -l)
[ "$links" -ge 2 ] || fail "no menu group"
find "$c/users" -ipath '*Desktop/Kelvara.lnk' | grep >/dev/null . || fail "no desktop shortcut"

k="C:\\${inst#"$c/"}\\kelvara.exe"
k=${k//\//\\}
start=$(date +%s%N)
version=$(w "$k" --version | tr -d '\r')
echo "kelvara.exe --version under Wine: $(( ($(date +%s%N) - start) / 1000000 )) ms"
[ "$version" = "kelvara 2.10" ] || fail "--version said: $version"
w "$k" cards --help | tr -d '\r' | grep >/dev/null '^usage: kelvara cards' || fail "cards --help"
set +e
w "$k" cards --interval 0 >/dev/null 2>"$tmp/err"
code=$?
set -e
[ "$code" != 0 ] && [ -s "$tmp/err" ] || fail "a bad argument gave exit code $code and no message"

# Typed in cmd.exe, "kelvara" is kelvara.com, which waits for kelvara.exe and passes on its exit code.
mkdir -p "$c/work"
printf '@echo off\r\ncd /d "%s"\r\nkelvara --version\r\necho code=%%ERRORLEVEL%%\r\nkelvara cards --interval 0\r\necho code=%%ERRORLEVEL%%\r\n' \
  "${k%\\kelvara.exe}" >"$c/batch.bat"
batch=$(w cmd /c 'C:\batch.bat' 2>/dev/null | tr -d '\r' || true)
[ "$(printf '%s\n' "$batch" | grep -c '^code=0$')" = 1 ] && printf '%s\n' "$batch" | grep >/dev/null '^kelvara 2.10$' &&
  printf '%s\n' "$batch" | grep >/dev/null '^code=[1-9]' || fail "kelvara in cmd.exe: $batch"

# The same pattern from both builds: a folder of its own each, the same sheet, the same options.
native=$tmp/linux
mkdir -p "$native/app/map" "$c/work/app/map"
cp "$dist/Myzumei.csv" "$dist/kash.csv" "$native/app/"
cp "$dist/Myzumei.csv" "$dist/kash.csv" "$c/work/app/"
cp "$dist/mem/533805.mem" "$native/"
cp "$dist/mem/533805.mem" "$c/work/"
options=(cards --interval 100 --last --name 富士 --holes 2 --lip 0.3 --min-feature 1.5)
# Both speak the language of the Japanese system Wine runs as.
env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "$build/bin/kelvara" "${options[@]}" --app "$native/app" --kpx "$native/app/map/fuji.kpx" \
  --kpm "$native/app/map/fuji.kpm" --svg "$native/svg" --dxf "$native/dxf" --stl "$native/fuji.stl" \
  "0:$native/533805.mem" >"$tmp/linux-out.txt"
w "$k" "${options[@]}" --app 'C:\work\app' --kpx 'C:\work\app\map\fuji.kpx' \
  --kpm 'C:\work\app\map\fuji.kpm' --svg 'C:\work\svg' --dxf 'C:\work\dxf' --stl 'C:\work\fuji.stl' \
  '0:C:\work\533805.mem' >"$tmp/windows-out.txt" || fail "cards under Wine"
tr -d '\r' <"$tmp/windows-out.txt" | cmp -s - "$tmp/linux-out.txt" ||
  fail "cards printed something else: $(tr -d '\r' <"$tmp/windows-out.txt" | diff "$tmp/linux-out.txt" - | head -20)"
python3 "$(dirname "$0")/same_files.py" "$native" "$c/work" || fail "cards wrote other files"

# The window: its title carries Japanese (the weekdays of its dates), drawn with the prefix's font.
w "$k" >/dev/null 2>&1 &
start=$(date +%s%N)
window=
for _ in $(seq 1 60); do
  window=$(xdotool search --name 'Kelvara　Ver\.2\.10' 2>/dev/null | head -n1) && [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || fail "the main window did not open"
echo "kelvara.exe main window under Wine: $(( ($(date +%s%N) - start) / 1000000 )) ms"
xdotool getwindowname "$window" | grep >/dev/null '(月)' || fail "the title lost its Japanese"
if command -v import >/dev/null; then
  sleep 6 # Wine paints a new window late
  import -window root "$tmp/window.png" 2>/dev/null || true
  [ -z "$keep" ] || echo "screenshot: $tmp/window.png"
fi
# Ended without its quit question; the lock it leaves in the program folder (writable under Wine) is
# one the uninstall takes as well.
w taskkill /f /im kelvara.exe >/dev/null 2>&1 || true
wineserver -k 2>/dev/null || true
wineserver -w

# A pattern started from the shell opens in kelvara.exe through its association.
opened=opened-$$.kpx
cp "$native/app/map/fuji.kpx" "$c/work/$opened"
w start /unix "$c/work/$opened" >/dev/null 2>&1 &
started=0
for _ in $(seq 1 60); do
  if ps -eo args | grep -v grep | grep -i >/dev/null "kelvara\.exe.*$opened"; then
    started=1
    break
  fi
  sleep 0.5
done
[ "$started" = 1 ] || fail "the .kpx did not start kelvara.exe"
sleep 3
w taskkill /f /im kelvara.exe >/dev/null 2>&1 || true
wineserver -k 2>/dev/null || true
wineserver -w

(cd "$inst" && WINEDEBUG=err+all timeout 180 "${jp[@]}" "$wine" Setup.exe uninstall >>"$tmp/setup.log" 2>&1) || fail "uninstall did not finish"
wineserver -w
sleep 2
[ ! -e "$inst" ] || fail "left behind: $(cd "$inst" && find . | head -5 | tr '\n' ' ')"
reg "$uninstall_key" | grep >/dev/null . && fail "the uninstall entry stays"
for ext in .kpx .kpm; do reg "HKCR\\$ext" | grep >/dev/null . && fail "$ext stays associated"; done
find "$c" -iname '*.lnk' -path '*Kelvara*' | grep >/dev/null . && fail "shortcuts stay"
echo "the Windows package installs, runs and uninstalls under Wine"
