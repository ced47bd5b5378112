#!/usr/bin/env bash
# Screenshots of the installer's dialogs under Xvfb, in Japanese and English.
# Usage: scripts/setup-screenshots.sh [BUILD_DIR] [OUT_DIR]
# Needs a build with the Windows targets (setup-windows/) and python3. Where
# 32-bit code cannot run, the 64-bit test build (setup-windows64/) is shown.
set -euo pipefail

build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-screens}")
source "$(dirname "$(realpath "$0")")/wine-prefix.sh"
wine_for "$build"
exe=$windows/setup.exe
driver=$windows/setup_driver.exe
[ -f "$exe" ] && [ -f "$driver" ] || { echo "no setup.exe/setup_driver.exe under $windows" >&2; exit 1; }

if [ -z "${SETUP_SHOTS_IN_X:-}" ]; then
  SETUP_SHOTS_IN_X=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$out"
fi

mkdir -p "$out"
wine_prefix "$build" setup-shots
# A virtual desktop: without a window manager only Wine itself draws title bars.
"$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
"$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null
wineserver -k  # the next start opens the desktop
pkg=$WINEPREFIX/drive_c/pkg

bmp_to_png() {
  python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
offset = struct.unpack_from('<I', data, 10)[0]
w, h = struct.unpack_from('<ii', data, 18)
stride = (w * 3 + 3) // 4 * 4
rows = []
for y in range(h - 1, -1, -1):
    row = data[offset + y * stride: offset + y * stride + w * 3]
    rows.append(b'\0' + b''.join(row[i:i + 3][::-1] for i in range(0, w * 3, 3)))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
PY
}

# package SCRIPT(utf-8) LOCALE: the script in the locale's code page.
package() {
  rm -rf "$pkg"; mkdir -p "$pkg"
  cp "$exe" "$pkg/Setup.exe"
  printf 'one' >"$pkg/a.txt"
  if [ "$2" = ja_JP.UTF-8 ]; then
    printf '%s' "$1" | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$pkg/Setup.ini"
  else
    printf '%s' "$1" | sed 's/$/\r/' >"$pkg/Setup.ini"
  fi
}

shoot() {  # LOCALE TITLE ID NAME
  local bmp=$work/shot.bmp
  LC_ALL=$1 "$wine" "$driver" shot "$2" "$3" "$("$wine" winepath -w "$bmp")" 60
  bmp_to_png "$bmp" "$out/$4.png"
  echo "$out/$4.png"
}

for locale in ${SETUP_SHOT_LOCALES:-ja_JP.UTF-8 C.UTF-8}; do
  lang=${locale%%_*}; [ "$lang" = C.UTF-8 ] && lang=en
  if [ "$lang" = ja ]; then name='サンプル地図'; else name='Sample Maps'; fi
  package "[Setup]
Name=$name
[Root]
Name=%programs%\\Sample
[Menu]
Name=Sample
[Check]
Menu=2
Desktop=2
Startup=1
Ext=1
Send=1
Copy=1
Del=1
[CopyFile]
Self=sample.zip
0=a.txt
" "$locale"
  (cd "$pkg" && LC_ALL=$locale "$wine" Setup.exe) &
  shoot "$locale" "$name" 1007 "setup-main-$lang"
  LC_ALL=$locale "$wine" "$driver" click "$name" 1007 2
  wait

  # The copy-failure dialog, with the destination held open.
  package "[Setup]
Name=$name
Auto=1
[Root]
Name=Sample
[CopyFile]
Question=1
0=a.txt
" "$locale"
  mkdir -p "$WINEPREFIX/drive_c/Sample"; printf 'old' >"$WINEPREFIX/drive_c/Sample/a.txt"
  touch -d '1 hour ago' "$WINEPREFIX/drive_c/Sample/a.txt"
  LC_ALL=$locale "$wine" "$driver" hold 'C:\Sample\a.txt' 'C:\release.flag' >/dev/null &
  holder=$!
  sleep 3
  (cd "$pkg" && LC_ALL=$locale "$wine" Setup.exe) &
  setup=$!
  shoot "$locale" '*' 1033 "setup-copy-failure-$lang"
  LC_ALL=$locale "$wine" "$driver" click '*' 1033 1038
  sleep 2
  shoot "$locale" '*' 0 "setup-stopped-$lang" || true
  wineserver -k; wait "$setup" "$holder" 2>/dev/null || true
  rm -rf "$WINEPREFIX/drive_c/Sample" "$WINEPREFIX/drive_c/release.flag"

  # The failure lists of the script's actions, and a menu shortcut read back.
  package "[Setup]
Name=$name
Auto=1
NoUninstall=1
[Root]
Name=Sample
[Check]
Menu=3
[Menu]
Name=$name
[Menu0]
Name=$name
Path=!C:\\windows\\notepad.exe
Arg=readme.txt
Show=1
[CopyFile]
0=plain.dll
[Go2]
Make0=%root%\\absent.dll;#CheckExist;hide
Make1=%root%\\plain.dll;Mark
Make2=%root%\\missing.dll;Start
Make3=%root%\\nothere.exe
" "$locale"
  cp "$windows/setup_plain.dll" "$pkg/plain.dll"
  (cd "$pkg" && LC_ALL=$locale "$wine" Setup.exe) &
  setup=$!
  shoot "$locale" 'C:\Sample\nothere.exe' 0 "setup-execute-failed-$lang"
  LC_ALL=$locale "$wine" "$driver" click 'C:\Sample\nothere.exe' 0 1
  for list in load library entry; do
    # A message box's text has the id 100 under Wine (0xFFFF on Windows); the
    # main dialog, which has the same title, has neither.
    text=100
    for ((try = 0; try < 30; try++)); do
      for text in 100 65535; do LC_ALL=$locale "$wine" "$driver" wait "$name" $text 1 && break 2; done
    done
    shoot "$locale" "$name" $text "setup-$list-failures-$lang"
    LC_ALL=$locale "$wine" "$driver" click "$name" $text 1
    LC_ALL=$locale "$wine" "$driver" gone "$name" $text 10 || true
  done
  wait "$setup" || true
  programs=$(LC_ALL=$locale "$wine" "$driver" folder Programs)
  LC_ALL=$locale "$wine" "$driver" link "$programs\\$name\\$name.lnk" >"$out/setup-shortcut-$lang.txt"
  echo "$out/setup-shortcut-$lang.txt"
  rm -rf "$WINEPREFIX/drive_c/Sample"

  # The uninstall's leftover list: a file of the user's keeps the install folder.
  package "[Setup]
Name=$name
Auto=1
[Root]
Name=Sample
[CopyFile]
0=a.txt
[Del]
Auto=1
ShowError=1
" "$locale"
  (cd "$pkg" && LC_ALL=$locale "$wine" Setup.exe)
  printf 'mine' >"$WINEPREFIX/drive_c/Sample/notes.txt"
  (cd "$WINEPREFIX/drive_c/Sample" && LC_ALL=$locale "$wine" Setup.exe uninstall) &
  setup=$!
  if [ "$lang" = ja ]; then caption='ファイル・フォルダの削除'; else caption='Delete files and folders'; fi
  for ((try = 0; try < 30; try++)); do
    for text in 100 65535; do LC_ALL=$locale "$wine" "$driver" wait "$caption" $text 1 && break 2; done
  done
  shoot "$locale" "$caption" $text "setup-leftovers-$lang"
  LC_ALL=$locale "$wine" "$driver" click "$caption" $text 1
  wait "$setup" || true
  sleep 8  # the second process removes the installer
  rm -rf "$WINEPREFIX/drive_c/Sample"
done
