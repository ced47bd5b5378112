#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the desktop files pass their validators and name the
# pattern and sheet types, and the installed program runs from there with its working files in the
# user's data folder, writing nothing into the prefix.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

p=$tmp/prefix
cmake --install "$build" --prefix "$p" --component kelvara >/dev/null
for f in bin/kelvara share/kelvara/Myzumei.csv share/kelvara/kash.csv share/kelvara/mem/533805.mem \
  share/applications/kelvara.desktop share/icons/hicolor/scalable/apps/kelvara.svg \
  share/metainfo/org.kelvara.Kelvara.metainfo.xml share/mime/packages/kelvara.xml; do
  [ -f "$p/$f" ] || fail "not installed: $f"
done

desktop-file-validate "$p/share/applications/kelvara.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$p/share/metainfo/org.kelvara.Kelvara.metainfo.xml" >/dev/null || fail "metainfo"
grep -qx 'Exec=kelvara %f' "$p/share/applications/kelvara.desktop" || fail "Exec line"
# The shared MIME database built from our package alone maps the extensions to our types.
mkdir -p "$tmp/mime/packages"
cp "$p/share/mime/packages/kelvara.xml" "$tmp/mime/packages/"
update-mime-database "$tmp/mime" >/dev/null 2>&1 || fail "update-mime-database"
for pair in 'application/x-kelvara-pattern:\*\.kpm' 'application/x-kelvara-expanded-pattern:\*\.kpx' \
  'application/x-kelvara-mesh:\*\.mem'; do
  grep -q "$pair" "$tmp/mime/globs2" || fail "glob $pair"
  grep -q "${pair%%:*}" "$p/share/applications/kelvara.desktop" || fail "desktop entry lacks ${pair%%:*}"
done

chmod -R a-w "$p"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data
k=$p/bin/kelvara
[ "$("$k" --version)" = "kelvara 2.10" ] || fail "--version"
for command in render cards view3d import-dem; do
  "$k" "$command" --help | grep -q "^usage: kelvara $command" || fail "$command --help"
done
"$k" render --interval 50 --contours --out "$tmp/mosaic.bmp" "0:$p/share/kelvara/mem/533805.mem" >/dev/null
[ "$(head -c 2 "$tmp/mosaic.bmp")" = BM ] || fail "render wrote no bitmap"
# The batch's default folder is the user's copy, made from the shipped files.
"$k" cards --interval 100 --last --name 富士 --kpx "$XDG_DATA_HOME/kelvara/map/富士.kpx" \
  "0:$p/share/kelvara/mem/533805.mem" >/dev/null
[ -f "$XDG_DATA_HOME/kelvara/map/富士1.bmp" ] || fail "cards in the user's map folder"
[ -f "$XDG_DATA_HOME/kelvara/Myzumei.csv" ] || fail "the user's catalogue"
[ -f "$XDG_DATA_HOME/kelvara/mem/533805.mem" ] || fail "the user's sample sheets"
"$k" nonsense.txt 2>/dev/null && fail "an unknown file starts the program"
echo "installed program: ok"
