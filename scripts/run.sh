#!/usr/bin/env bash
# Installs what is missing, builds, stages build/app/ and starts kelvara on the sample data.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" run
"$top/scripts/build.sh" -DKELVARA_TESTS=OFF -DKELVARA_BENCH=OFF -DSETUP_BUILD=OFF
app=$("$top/scripts/stage-app.sh")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to show kelvara on. The batch mode works without one, for example:"
  echo "  $app/kelvara render --interval 50 --out /tmp/fuji.bmp 0:$app/mem/533805.mem 1:$app/mem/533814.mem"
  exit 0
fi
exec "$app/kelvara" "$@"
