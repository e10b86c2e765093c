#!/usr/bin/env bash
# Drives the real tickwise program inside a chart under a virtual X server: drops an indicator
# from the main window's list onto the chart (an xdotool drag), scrolls with the wheel, reads
# values with the cross-hair (the read-out in the caption), draws a trend line and a Fibonacci
# retracement. Each step's screenshot goes to BUILD/xvfb-screenshots/interaction-*.png.
# Usage: tests/xvfb/interaction_test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$(cd "${1:-build/release}" && pwd)"
tickwise="$build/apps/tickwise/tickwise"
shots="$build/xvfb-screenshots"
for tool in Xvfb xdotool xwininfo xdpyinfo import compare; do
  command -v "$tool" >/dev/null || { echo "interaction test: $tool is missing (scripts/deps.sh)"; exit 1; }
done
[ -x "$tickwise" ] || { echo "interaction test: build tickwise first"; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/tickwise-xvfb.XXXXXX")"
mkdir -p "$shots" "$work/data" "$work/run"
chmod 700 "$work/run"
cp samples/ascii/ACME.csv "$work/data/"

# Xvfb picks a free display itself and names it (no race with other servers being started), and
# does not reset when its last client leaves (a program starting at that moment could not connect).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "interaction test: Xvfb named no display"; cat "$work/xvfb.log"; exit 1; }
display=":$(head -1 "$work/display")"
export DISPLAY="$display" TICKWISE_HOME="$work/home" XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/run" LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM
for _ in $(seq 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "interaction test: Xvfb did not start"; exit 1; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
window() {
  local id=""
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Takes a screenshot of the chart window and tells whether it differs from the previous one.
previous=""
shot() {
  sleep 0.4
  import -window "$chart" "$shots/interaction-$1.png"
  if [ -n "$previous" ]; then
    local changed
    changed="$(compare -metric AE "$previous" "$shots/interaction-$1.png" null: 2>&1 || true)"
    [ "$changed" != "0" ] && pass "$2 ($changed pixels changed)" || fail "$2: the chart did not change"
  fi
  previous="$shots/interaction-$1.png"
}

"$tickwise" "$work/data/ACME.csv" >"$work/run.log" 2>&1 &
pids+=("$!")
main="$(window 'Tickwise v5.8')" || { fail "no main window"; cat "$work/run.log"; exit 1; }
chart="$(window 'ACME')" || { fail "no chart window"; exit 1; }
sleep 0.8
# Screen places of the button bar (main window at 0,5 without a window manager, as the desktop
# test checks): the face of the indicator list and the mode buttons.
list_x=250 list_y=40 read_values_x=416 line_x=503 fibonacci_x=590 buttons_y=40
# A mode button springs back unless a chart is selected: the chart takes the focus first, as a
# click on it does under a window manager.
mode() {
  xdotool windowfocus --sync "$chart" 2>/dev/null || xdotool windowfocus "$chart"
  sleep 0.3
  xdotool mousemove "$1" "$buttons_y" click 1
  sleep 0.3
}
# The chart's client area starts at the screen point below.
read -r cx cy <<<"$(xwininfo -id "$chart" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')"
at() { echo $((cx + $1)) $((cy + $2)); }
shot opened ""

echo "== an indicator dragged from the list onto the chart"
xdotool mousemove "$list_x" "$list_y" mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove $((list_x + 10 * step)) $((list_y + 60 * step)); sleep 0.1; done
xdotool mousemove $(at 400 500); sleep 0.3
xdotool mousemove $(at 402 502); sleep 0.3
xdotool mouseup 1
shot indicator "the dropped moving average is drawn"

echo "== the wheel scrolls back"
xdotool mousemove $(at 400 400)
for _ in 1 2 3 4 5 6 7 8; do xdotool click 5; sleep 0.05; done
shot wheel "eight wheel steps scrolled the chart"

echo "== read values"
mode "$read_values_x"
xdotool mousemove $(at 300 400) mousedown 1
sleep 0.2
xdotool mousemove $(at 330 380); sleep 0.2
xdotool mousemove $(at 360 350); sleep 0.2
caption="$(xdotool getwindowname "$chart")"
[[ "$caption" == *"C="* ]] && pass "read-out in the caption: $caption" || fail "caption '$caption' has no read-out"
shot read-values "the cross-hair is shown"
# Without a window manager the caption has no title bar: a strip above the picture shows it.
convert "$shots/interaction-read-values.png" -background '#d8d8d8' -fill black -font DejaVu-Sans \
  -pointsize 13 -gravity northwest -splice 0x22 -annotate +6+4 "Caption: $caption" \
  "$shots/interaction-read-values-caption.png" 2>/dev/null || true
xdotool mouseup 1
mode "$read_values_x"  # the mode ends

echo "== a trend line"
mode "$line_x"
xdotool mousemove $(at 120 600) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove $(at $((120 + 90 * step)) $((600 - 70 * step))); sleep 0.1; done
xdotool mouseup 1
shot trend-line "the trend line is drawn"
mode "$line_x"

echo "== a Fibonacci retracement"
mode "$fibonacci_x"
xdotool mousemove $(at 250 650) click 1
sleep 0.2
xdotool mousemove $(at 650 250) click 1
shot fibonacci "the Fibonacci retracement is drawn"

echo "== wheel forward: the figures go with the next render"
xdotool mousemove $(at 400 400)
for _ in 1 2 3 4 5 6 7 8; do xdotool click 4; sleep 0.05; done
shot scrolled-back "the figures are gone"
import -window root "$shots/interaction-desktop.png"

echo "== a 200 % screen: the chart is drawn at device pixels"
for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
wait "${pids[@]}" 2>/dev/null || true
pids=()
QT_SCALE_FACTOR=2 "$tickwise" "$work/data/ACME.csv" >"$work/run2.log" 2>&1 &
pids+=("$!")
chart="$(window 'ACME')" || { fail "no chart window at scale 2"; exit 1; }
sleep 0.8
import -window "$chart" "$shots/interaction-ratio2.png"
# The screen of 1280 pixels is 640 logical pixels wide; the chart, laid out in logical pixels,
# is drawn at twice as many device pixels.
width="$(identify -format %w "$shots/interaction-ratio2.png")"
[ $((width % 2)) = 0 ] && [ "$width" -gt 640 ] && pass "chart drawn at device pixels ($width wide)" ||
  fail "chart at scale 2 is $width pixels wide"

if [ "$failures" -gt 0 ]; then
  echo "interaction test: $failures failure(s); screenshots in $shots"
  exit 1
fi
echo "interaction test: all passed; screenshots in $shots"
