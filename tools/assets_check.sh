#!/usr/bin/env bash
# Intelligibility of the pack's voices (make assets-check; not part of make test):
# a speech recogniser limited to the pack's single words listens to each word's
# voice; it prints the share recognised as themselves and the words it missed,
# and fails below 85 %.
#   tools/assets_check.sh [build dir]
set -euo pipefail
BUILD="${1:-build}"
GEN="$BUILD/lumeko-assetgen"
PACK="$BUILD/assets"
MODEL=/usr/share/pocketsphinx/model/en-us
HERE="$(cd "$(dirname "$0")/.." && pwd)"
[ -x "$GEN" ] && [ -f "$PACK/manifest.tsv" ] || { echo "assets-check: build the pack first (make build)" >&2; exit 1; }

# The recogniser is only needed here, so it is installed on demand.
if ! command -v pocketsphinx_batch >/dev/null 2>&1 || [ ! -d "$MODEL/en-us" ]; then
  echo "assets-check: installing pocketsphinx pocketsphinx-en-us"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends pocketsphinx pocketsphinx-en-us
fi

"$GEN" --assets "$HERE/assets" --out "$PACK" --check "$MODEL"
