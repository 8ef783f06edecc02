#!/usr/bin/env bash
# Contact sheets of every lesson at its question, mid-task and win, and of the
# shell screens, as the layout check sees them (one sheet per category and
# screen model):
#   tools/contact_sheet.sh [build dir]   -> BUILD/contact-sheets/<screen>-<category>.png
set -euo pipefail
BUILD="${1:-build}"
OUT="$BUILD/contact-sheets"
SHOTS="$OUT/shots"
[ -x "$BUILD/tests_app_runs" ] || { echo "contact-sheet: build the tests first (make build)" >&2; exit 1; }
command -v montage >/dev/null 2>&1 || { echo "contact-sheet: needs montage (Debian package imagemagick)" >&2; exit 1; }
rm -rf "$OUT"
mkdir -p "$SHOTS"
# The check's verdict does not matter here: the pictures do.
LUMEKO_LAYOUT_SHOTS="$SHOTS" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  LUMEKO_ASSET_DIR="$BUILD/assets" "$BUILD/tests_app_runs" --gtest_filter="*Layout*" >/dev/null 2>&1 || true
for screen in "$SHOTS"/*/; do
  s=$(basename "$screen")
  cats=$(ls "$screen" | sed -n 's/^script\.\([a-z_]*\)\.learn.*/\1/p' | sort -u)
  for c in $cats shell; do
    if [ "$c" = shell ]; then
      files=$(ls "$screen" | grep -v '\.learn' | sed "s|^|$screen|")
    else
      files=$(ls "$screen" | grep "^script\.$c\.learn" | sort -V | sed "s|^|$screen|")
    fi
    [ -n "$files" ] || continue
    # shellcheck disable=SC2086
    montage -font DejaVu-Sans -label '%t' -pointsize 14 $files -resize 400x240! -title "$c ($s)" -tile 4x \
      -geometry +4+4 "$OUT/$s-$c.png" 2>/dev/null || true
  done
done
ls "$OUT"/*.png
