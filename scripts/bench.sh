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

# The batch of 500 files through the command line (the files come from BM_RenderBatch500): once
# on one job, once on two (wall-clock charts per second and peak resident memory of each).
batch() {  # batch JOBS -> "RATE RSS_MB CPU_S"
  rm -rf "$work/cli-home" "$work/cli-out"
  local log="$work/cli-batch-$1.log"
  /usr/bin/time -v "$cli" render --list "$work/batch.lst" --outdir "$work/cli-out" \
    --home "$work/cli-home" --interval weekly --chart candle --jobs "$1" \
    --indicator 1 --indicator 2 --indicator 12 --indicator 15 --indicator 14 --indicator 17 \
    >"$log" 2>&1 || true
  local rate rss cpu
  rate=$(sed -n 's/.* \([0-9.]*\) charts per second.*/\1/p' "$log" | tail -1)
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$log" | tail -1)
  cpu=$(awk -F': ' '/User time|System time/ {t += $2} END {printf "%.2f", t}' "$log")
  echo "${rate:-0} $(( ${rss:-0} / 1024 )) $cpu"
}
batch1="0 0 0"
batch2="0 0 0"
if [ -f "$work/batch.lst" ]; then
  batch1=$(batch 1)
  batch2=$(batch 2)
fi

# The 2,000,000-line file (written by BM_AsciiImport) loaded and drawn by `tickwise-cli render`:
# the median CPU time (user + system, one core) of three runs.
render_cpu=0
if [ -f "$work/import_2000000_asc.csv" ]; then
  render_cpu=$(for run in 1 2 3; do
    rm -rf "$work/big-home"
    /usr/bin/time -f "%U %S" "$cli" render "$work/import_2000000_asc.csv" -o "$work/big.gif" \
      --home "$work/big-home" 2>&1 >/dev/null | tail -1 | awk '{printf "%.3f\n", $1 + $2}'
  done | sort -n | sed -n 2p)
fi

python3 - "$results/bench.json" "$batch1" "$batch2" "$render_cpu" "$results/bench-desktop.json" \
  >"$results/RESULTS.md" <<'PY'
import json, os, sys
data = json.load(open(sys.argv[1]))
if len(sys.argv) > 5 and os.path.exists(sys.argv[5]):
    data["benchmarks"] += json.load(open(sys.argv[5]))["benchmarks"]
batch1 = [float(x) for x in sys.argv[2].split()]
batch2 = [float(x) for x in sys.argv[3].split()]
render_cpu = float(sys.argv[4] or 0)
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
    "BM_CalcChartSet": ("us", 36, "le"),
    "BM_CtrlF8ToPaintedChart": ("ms", 15, "le"),
    "BM_StartToMainWindowShown": ("ms", 300, "le"),
    "BM_ChartScrollStep": ("ms", 4, "le"),
    "BM_CrossHairMove": ("us", 300, "le"),
    "BM_RubberBandMove": ("us", 300, "le"),
    "BM_DrawChart1920x1080": ("ms", 1.5, "le"),
    "BM_GifOfChart1920x1080": ("ms", 3, "le"),
    "BM_PngOfChart800x600": ("ms", 1.5, "le"),
    "BM_OpenChartToGif": ("ms", 5, "le"),
    "BM_RenderBatch500/iterations:1/real_time": ("charts/s", 200, "ge"),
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

def met(ok):
    return "yes" if ok else "no"

c_parser = rows.get("BM_HandWrittenCParser")
c_ms = ms(c_parser, "cpu_time") if c_parser else 0
ratio = render_cpu * 1e3 / c_ms if c_ms > 0 and render_cpu > 0 else 0
print("\n## Targets of the command line\n")
print("| what | figure | target | met |")
print("|---|---:|---|---|")
print(f"| `render --list` of 500 files of 2,500 lines (weekly, candles, 3 overlays, 3 panes, GIF), "
      f"two jobs | {batch2[0]:.0f} charts/s ({500 / batch2[2] if batch2[2] else 0:.0f} per CPU second) "
      f"| ≥ 600 charts/s | {met(batch2[0] >= 600)} |")
print(f"| the same, peak resident memory with two jobs | {batch2[1]:.0f} MB | < 100 MB "
      f"| {met(0 < batch2[1] < 100)} |")
print(f"| the same on one job | {batch1[0]:.0f} charts/s, {batch1[1]:.0f} MB | – | |")
print(f"| `render` of the 2,000,000-line file (CPU, one core) against the hand-written C parser "
      f"({c_ms:.0f} ms) | {render_cpu * 1e3:.0f} ms = {ratio:.2f}× | ≤ 1.4× | {met(0 < ratio <= 1.4)} |")
for name, label, limit, unit in [("BM_CalcChartSet", "eight indicators over 511 bars", 36, "us"),
                                 ("BM_DrawChart1920x1080", "`DrawChart` 1920 × 1080", 1.5, "ms"),
                                 ("BM_GifOfChart1920x1080", "GIF of it", 3, "ms"),
                                 ("BM_PngOfChart800x600", "800 × 600 chart as PNG (the image write)", 1.5, "ms")]:
    b = rows.get(name)
    if not b:
        print(f"| {label} | not run | ≤ {limit} {unit} | |")
        continue
    value = ms(b, "cpu_time") * (1e3 if unit == "us" else 1)
    shown = f"{value:.1f} µs" if unit == "us" else f"{value:.2f} ms"
    print(f"| {label} | {shown} | ≤ {limit} {'µs' if unit == 'us' else 'ms'} | {met(value <= limit)} |")
PY
cat "$results/RESULTS.md"
