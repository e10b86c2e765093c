#!/usr/bin/env bash
# Installs what is missing, builds Tickwise and shows it at work on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh release
cli=build/release/apps/tickwise-cli/tickwise-cli
export TICKWISE_HOME="${TICKWISE_HOME:-$PWD/out/home}"
mkdir -p "$TICKWISE_HOME"
# `head` closes the pipe early, and the CLI then stops with a failed write: that is not a failure
# of the demo.
set +o pipefail

for f in samples/ascii/*; do
  echo "== $f"
  "$cli" read "$f" | head -n 6
  echo "   ..."
done
echo "== relative strength ACME / CROWN (last lines)"
"$cli" read samples/ascii/ACME.csv samples/ascii/CROWN.csv | tail -n 3

echo "== MetaStock folder: securities and the 28-byte commodity F2.DAT"
"$cli" securities samples/metastock/MASTER
"$cli" read --source metastock samples/metastock/F2.DAT | head -n 4
echo "== CSI folder: securities and the commodity in thirty-seconds F002.DTA"
"$cli" securities samples/csi/QMASTER
"$cli" read --source csi samples/csi/F002.DTA | head -n 4
echo "== TC2000 v3 symbol file JUNIPER.NDX"
"$cli" read --source tc2000 samples/tc2000/JUNIPER.NDX | head -n 4

echo "== charts"
mkdir -p out
"$cli" render samples/ascii/ACME.csv -o out/acme-price.gif >/dev/null
"$cli" render samples/ascii/ACME.csv -o out/acme-studies.gif --chart candle \
  --indicator 5 --indicator 12 --indicator 15 --indicator 14 --indicator 28 >/dev/null
"$cli" render samples/ascii/BOLT.txt -o out/bolt-candles.gif --chart candle \
  --indicator 1 --indicator 2 --indicator 12 >/dev/null
"$cli" render samples/ascii/CROWN.csv -o out/crown-panes.gif --chart hlc \
  --indicator 1 --indicator 13 --indicator 20 --indicator 21 >/dev/null
"$cli" render samples/ascii/CROWN.csv -o out/crown-panes.bmp --chart hlc \
  --indicator 1 --indicator 13 --indicator 20 --indicator 21 >/dev/null
for f in out/acme-price.gif out/acme-studies.gif out/bolt-candles.gif out/crown-panes.gif out/crown-panes.bmp; do
  echo "$PWD/$f"
done
