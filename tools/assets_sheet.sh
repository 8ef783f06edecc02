#!/usr/bin/env bash
# Contact sheets of every generated picture with its name and size:
#   make assets-sheet            -> build/assets-sheets/sheet-NN.png
#   tools/assets_sheet.sh [build dir] [only paths containing this]
set -euo pipefail
BUILD="${1:-build}"
ONLY="${2:-}"
GEN="$BUILD/lumeko-assetgen"
PACK="$BUILD/assets"
OUT="$BUILD/assets-sheets"
[ -x "$GEN" ] && [ -f "$PACK/manifest.tsv" ] || { echo "assets-sheet: build the pack first (make build)" >&2; exit 1; }
rm -rf "$OUT"
ARGS=(--sheet "$OUT" --out "$PACK")
[ -n "$ONLY" ] && ARGS+=(--only "$ONLY")
"$GEN" "${ARGS[@]}"
