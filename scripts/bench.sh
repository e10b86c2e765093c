#!/usr/bin/env bash
# Builds in Release, runs the benchmarks (tickwise_bench) and a batch of tickwise-cli render, and
# writes bench/results/bench.json (Google Benchmark's JSON, not committed) and
# bench/results/RESULTS.md (a short table against the targets).
# Usage: scripts/bench.sh [extra tickwise_bench options, e.g. --benchmark_filter=Calc]
# Figures are medians of three repetitions; on a machine shared with other work, compare only
# figures of one run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" --target tickwise_bench tickwise-cli \
  tickwise_desktop_bench

results=bench/results
mkdir -p "$results"
bench=build/release/bench/tickwise_bench
cli=build/release/apps/tickwise-cli/tickwise-cli
work="${TMPDIR:-/tmp}/tickwise-bench"

"$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$results/bench.json" --benchmark_out_format=json "$@"

# The desktop program: Ctrl+F8 to a painted chart, start to the main window shown, and inside a
# 1920 x 1080 chart a scroll step, a cross-hair and a rubber-band move, a render at ratio 1 and 2
# (offscreen).
QT_QPA_PLATFORM=offscreen build/release/apps/tickwise/tickwise_desktop_bench \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out="$results/bench-desktop.json" --benchmark_out_format=json >/dev/null

# The batch of 500 files through the command line (the files come from BM_RenderBatch500).
cli_line="not run"
if [ -f "$work/batch.lst" ]; then
  rm -rf "$work/cli-home" "$work/cli-out"
  log="$work/cli-batch.log"
  /usr/bin/time -v "$cli" render --list "$work/batch.lst" --outdir "$work/cli-out" \
    --home "$work/cli-home" --interval weekly --chart candle \
    --indicator 1 --indicator 2 --indicator 12 --indicator 15 --indicator 14 --indicator 17 \
    >"$log" 2>&1 || true
  rate=$(sed -n 's/.* \([0-9.]*\) charts per second.*/\1/p' "$log" | tail -1)
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$log" | tail -1)
  cpu=$(awk -F': ' '/User time|System time/ {t += $2} END {printf "%.2f", t}' "$log")
  per_cpu=$(awk -v t="$cpu" 'BEGIN {if (t > 0) printf "%.0f", 500 / t; else print "?"}')
  cli_line="${per_cpu} charts per CPU second (${rate:-?} per second of wall time, ${cpu} s CPU), peak RSS $(( ${rss:-0} / 1024 )) MB"
fi

python3 - "$results/bench.json" "$cli_line" "$results/bench-desktop.json" >"$results/RESULTS.md" <<'PY'
import json, os, sys
data = json.load(open(sys.argv[1]))
if len(sys.argv) > 3 and os.path.exists(sys.argv[3]):
    data["benchmarks"] += json.load(open(sys.argv[3]))["benchmarks"]
ctx = data["context"]
rows = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name", "median") != "median":
        continue
    rows[b["run_name"]] = b

def ms(b, key):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b[key] * scale

targets = {
    "BM_AsciiImport/2000000/0": ("MB/s", 250, "ge"),
    "BM_AsciiImport/2000000/1": ("MB/s", 250, "ge"),
    "BM_CalcChartSet": ("us", 100, "le"),
    "BM_DrawChart1920x1080": ("ms", 2, "le"),
    "BM_GifOfChart1920x1080": ("ms", 5, "le"),
    "BM_OpenChartToGif": ("ms", 5, "le"),
    "BM_RenderBatch500/iterations:1/real_time": ("charts/s", 200, "ge"),
    "BM_CtrlF8ToPaintedChart": ("ms", 15, "le"),
    "BM_StartToMainWindowShown": ("ms", 300, "le"),
    "BM_ChartScrollStep": ("ms", 4, "le"),
    "BM_CrossHairMove": ("us", 300, "le"),
    "BM_RubberBandMove": ("us", 300, "le"),
}
print(f"# Benchmark results\n")
print(f"{ctx.get('date', '')}, {ctx.get('num_cpus')} CPUs at {ctx.get('mhz_per_cpu')} MHz, "
      f"load average {', '.join(f'{x:.1f}' for x in ctx.get('load_avg', []))}. "
      "Medians of 3 repetitions; CPU time is the figure compared with the target.\n")
def shown_time(t):
    return f"{t * 1e3:.1f} µs" if t < 1 else f"{t:.2f} ms"

print("| Benchmark | real | CPU | rate | target | met |")
print("|---|---:|---:|---|---|---|")
for name, b in rows.items():
    real, cpu = ms(b, "real_time"), ms(b, "cpu_time")
    rate = ""
    if "bytes_per_second" in b:
        rate = f"{b['bytes_per_second'] / 1e6:.0f} MB/s, {b['items_per_second'] / 1e6:.2f} M lines/s"
    elif "items_per_second" in b and "Batch" in name:
        b["charts_per_cpu_second"] = 500 / (cpu / 1e3)
        rate = (f"{b['charts_per_cpu_second']:.0f} charts per CPU second "
                f"({b['items_per_second']:.0f} per second of wall time), "
                f"RSS {b.get('rss_MB', 0):.0f} MB")
    target, met = "", ""
    if name in targets:
        unit, limit, how = targets[name]
        value = {"MB/s": b.get("bytes_per_second", 0) / 1e6, "us": cpu * 1e3, "ms": cpu,
                 "charts/s": b.get("charts_per_cpu_second", 0)}[unit]
        target = ("≥ " if how == "ge" else "≤ ") + f"{limit} {unit}"
        met = "yes" if (value >= limit if how == "ge" else value <= limit) else "no"
    label = b.get("label", "")
    shown = f"{name} ({label})" if label else name
    print(f"| {shown} | {shown_time(real)} | {shown_time(cpu)} | {rate} | {target} | {met} |")
r1, r2 = rows.get("BM_ChartRenderAtRatio/1"), rows.get("BM_ChartRenderAtRatio/2")
if r1 and r2:
    factor = ms(r2, "cpu_time") / ms(r1, "cpu_time")
    print(f"\nA 1920 x 1080 chart rendered at device pixel ratio 2 takes {factor:.1f} times the "
          f"CPU time of ratio 1 (target ≤ 4).")
print(f"\n`tickwise-cli render --list` over the same 500 files (weekly, candles, 3 overlays, "
      f"3 panes, GIF): {sys.argv[2]} (targets ≥ 200 charts/s, < 100 MB).")
PY
cat "$results/RESULTS.md"
