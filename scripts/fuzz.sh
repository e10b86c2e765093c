#!/usr/bin/env bash
# Builds the reader and value-stream fuzz targets (preset "fuzz": clang, libFuzzer, ASan+UBSan) and runs each one
# for SECONDS (default 20) from the seed corpus that our own record writers make. The targets run
# one after the other; new inputs go to a scratch corpus that is removed afterwards, findings to
# build/fuzz/artifacts/. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(ascii metastock csi tc2000 group value_stream); fi

cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$(nproc 2>/dev/null || echo 2)" --target tickwise_fuzzers >/dev/null
seeds=build/fuzz/seeds
rm -rf "$seeds"
build/fuzz/fuzz/tickwise_fuzz_seeds "$seeds"
mkdir -p build/fuzz/artifacts

status=0
for t in "${targets[@]}"; do
  scratch="$(mktemp -d)"
  log="build/fuzz/fuzz_$t.log"
  if build/fuzz/fuzz/fuzz_"$t" -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/"$t"- \
      "$scratch" "$seeds/$t" >"$log" 2>&1; then
    runs="$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')"
    echo "fuzz_$t: ${seconds}s, ${runs:-?} runs, no finding"
  else
    echo "fuzz_$t: FINDING (see $log and build/fuzz/artifacts/)"
    tail -n 30 "$log"
    status=1
  fi
  rm -rf "$scratch"
done
exit $status
