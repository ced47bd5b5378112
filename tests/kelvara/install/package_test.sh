#!/usr/bin/env bash
# `cpack -G DEB`: the package holds the program and its desktop files under /usr, depends on the
# libraries it links (found by dpkg-shlibdeps) and the Japanese fonts, installs on this system
# (checked by apt without changing it), and the program runs from the unpacked tree.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; fail cpack; }
deb=$(ls "$tmp"/pkg/kelvara_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6printsupport6 libc6 fonts-noto-cjk; do
  grep -q "$need" <<<"$depends" || fail "Depends lacks $need: $depends"
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/kelvara ./usr/share/applications/kelvara.desktop ./usr/share/kelvara/Myzumei.csv \
  ./usr/share/mime/packages/kelvara.xml ./usr/share/icons/hicolor/scalable/apps/kelvara.svg; do
  grep -q " $f\$" <<<"$contents" || fail "package lacks $f"
done
for f in ./usr/share/doc/kelvara/copyright; do
  grep -q " $f\$" <<<"$contents" || fail "package lacks $f"
done
description=$(dpkg-deb -f "$deb" Description)
[ "$(wc -l <<<"$description")" -ge 5 ] || fail "no long description: $description"
grep -qi 'cut files' <<<"$(head -n 1 <<<"$description")" || fail "the summary does not name the cut files: $description"
grep -q 'SVG and DXF' <<<"$description" || fail "the long description does not name the cut files"
grep -q '\./usr/lib\|test\|bench' <<<"$(grep -o ' \./[^ ]*$' <<<"$contents")" && fail "package holds more than the program"
apt-get install --simulate -qq "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; fail "apt cannot install it"; }

dpkg-deb -x "$deb" "$tmp/root"
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data
[ "$("$tmp/root/usr/bin/kelvara" --version)" = "kelvara $(dpkg-deb -f "$deb" Version)" ] || fail "--version"
"$tmp/root/usr/bin/kelvara" render --interval 50 --out "$tmp/m.bmp" "0:$tmp/root/usr/share/kelvara/mem/533805.mem" >/dev/null
[ "$(head -c 2 "$tmp/m.bmp")" = BM ] || fail "render"
echo "package: ok ($(basename "$deb"))"
