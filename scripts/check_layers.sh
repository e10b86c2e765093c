#!/usr/bin/env bash
# Fails when a layer of the core includes a layer above it, or when the core includes Qt.
# Layers, lowest first: common <- data, image <- indicators <- render, settings <- chartwin, shell.
set -uo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [common]="common"
  [data]="common data"
  [image]="common image"
  [indicators]="common data indicators"
  [render]="common data image indicators render"
  [settings]="common data indicators settings"
  [chartwin]="common data image indicators render settings chartwin shell"
  [shell]="common data image indicators render settings chartwin shell"
)

status=0
for layer in "${!allowed[@]}"; do
  [ -d "src/core/$layer" ] || continue
  while IFS=: read -r file line text; do
    target=$(sed -E 's|.*#include *"core/([a-z_]+)/.*|\1|' <<<"$text")
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
      echo "layer check: $file:$line: $layer includes $target"
      status=1
    fi
  done < <(grep -rnE '#include *"core/[a-z_]+/' "src/core/$layer" || true)
done
for layer_dir in src/core/*/; do
  layer=$(basename "$layer_dir")
  if [ -z "${allowed[$layer]+x}" ]; then
    echo "layer check: src/core/$layer is not a known layer (add it to scripts/check_layers.sh)"
    status=1
  fi
done
if grep -rnE '#include *<Q[A-Za-z]|#include *<qt' src/core; then
  echo "layer check: the core includes Qt"
  status=1
fi
[ $status -eq 0 ] && echo "layer check: passed"
exit $status
