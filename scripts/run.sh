#!/usr/bin/env bash
# Installs what is missing, builds Tickwise and shows it at work on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh release
cli=build/release/apps/tickwise-cli/tickwise-cli
export TICKWISE_HOME="${TICKWISE_HOME:-$PWD/out/home}"
mkdir -p "$TICKWISE_HOME"

for f in samples/ascii/*; do
  echo "== $f"
  "$cli" read "$f" | head -n 6
  echo "   ..."
done
echo "== relative strength ACME / CROWN (last lines)"
"$cli" read samples/ascii/ACME.csv samples/ascii/CROWN.csv | tail -n 3
