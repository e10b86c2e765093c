#!/usr/bin/env bash
# Renders a fixed matrix of charts (every sample file, chart type, zoom, interval and every
# indicator kind in every pane count) as GIF and BMP, and prints one SHA-256 line per image.
# Changes that must not change a pixel compare the output before and after:
#   scripts/image_digest.sh > before.txt ... scripts/image_digest.sh > after.txt; diff before.txt after.txt
# Usage: scripts/image_digest.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
cli="$build/apps/tickwise-cli/tickwise-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TICKWISE_HOME="$work/home"

sets=("" "1 2 3" "4 5 6" "7 8 9" "10 11 12" "13 14 15" "16 17 18" "19 20 21" "22 23 24"
      "25 26 27" "28 29 30" "1 13 12 15" "6 5 2 23")
charts=(line hl hlc ohlc candle)
n=0
for src in samples/ascii/*; do
  for chart in "${charts[@]}"; do
    for s in "${!sets[@]}"; do
      args=()
      for k in ${sets[$s]}; do args+=(--indicator "$k"); done
      n=$((n + 1))
      ext=gif; [ $((n % 4)) -eq 0 ] && ext=bmp
      zoom=$(( (n % 3) + 1 )); offset=$(( (n * 7) % 40 + 1 ))
      interval=daily; [ $((n % 5)) -eq 1 ] && interval=weekly; [ $((n % 7)) -eq 2 ] && interval=monthly
      out="$work/$(basename "$src")-$chart-$s-z$zoom-o$offset-$interval.$ext"
      "$cli" render "$src" -o "$out" --chart "$chart" --zoom "$zoom" --offset "$offset" \
        --interval "$interval" "${args[@]}" >"$out.layout" 2>&1 || true
    done
  done
done
cd "$work"
sha256sum -- *.gif *.bmp *.layout | sed 's#  # #'
