#!/usr/bin/env bash
# Runs the app in a window when a display is there, else plays it headless and
# writes screenshots to build/autoplay/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/lumeko ]; then
  exec build/lumeko --assets build/assets "$@"
fi
mkdir -p build/autoplay
echo "no display: playing headless, screenshots in build/autoplay/"
exec build/lumeko-headless --autoplay --shots build/autoplay --log build/autoplay/log.jsonl "$@"
