#!/usr/bin/env bash
# Runs the real tickwise program under a virtual X server and checks the chart commands a user
# gives it: three charts from the command line tiled side by side, saved as a group, closed with
# "&Close All Charts" and loaded back with `tickwise FILE.grp` (titles and places compared), the
# chart saved as a GIF and a BMP (compared with tickwise-cli render of the same chart), printed
# to a PDF (its page turned into a PNG to look at), and horizontal tiling. The save dialogs take
# their names from TICKWISE_TEST_SAVE_AS and printing writes TICKWISE_TEST_PRINT_PDF, the
# program's stand-ins for its dialogs in tests. Then the settings editor from a chart: a moving
# average's length saved for the symbol reaches the chart built next; Space walking the list;
# the Modern look item, kept in the settings file. Screenshots go to BUILD/xvfb-screenshots.
# Usage: tests/xvfb/shell_test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$(cd "${1:-build/release}" && pwd)"
tickwise="$build/apps/tickwise/tickwise"
cli="$build/apps/tickwise-cli/tickwise-cli"
shots="$build/xvfb-screenshots"
for tool in Xvfb xdotool xwininfo xdpyinfo import compare pdftoppm; do
  command -v "$tool" >/dev/null || { echo "shell test: $tool is missing (scripts/deps.sh)"; exit 1; }
done
[ -x "$tickwise" ] && [ -x "$cli" ] || { echo "shell test: build tickwise and tickwise-cli first"; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/tickwise-shell.XXXXXX")"
mkdir -p "$shots" "$work/data" "$work/run" "$work/groups" "$work/images"
chmod 700 "$work/run"
cp samples/ascii/ACME.csv samples/ascii/CROWN.csv samples/ascii/EAGLE.csv "$work/data/"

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
[ -s "$work/display" ] || { echo "shell test: Xvfb named no display"; cat "$work/xvfb.log"; exit 1; }
display=":$(head -1 "$work/display")"
export DISPLAY="$display" TICKWISE_HOME="$work/home" XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/run" LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM
for _ in $(seq 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "shell test: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
window() {  # waits for a mapped window whose whole title is $1; prints its id
  local id=""
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
count_windows() { { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; } | wc -l; }
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
expect_eq() { if [ "$2" = "$3" ]; then pass "$1 ($2)"; else fail "$1: got '$2', want '$3'"; fi; }
press() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.2
  xdotool key --clearmodifiers "$2"
}
wait_exit() {
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}
# Answers the message box the program shows next ("Tickwise") with Return.
answer_message() {
  local box
  box="$(window 'Tickwise')" || { fail "no message box"; return; }
  press "$box" Return
  sleep 0.3
}
charts_geometry() {  # "TITLE x y w h" per chart, sorted
  for title in ACME CROWN EAGLE; do
    local id
    id="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | tail -1 || true)"
    [ -n "$id" ] && echo "$title $(geometry "$id")"
  done
}

export TICKWISE_TEST_SAVE_AS="$work/groups/three.grp:$work/images/acme.gif:$work/images/acme.bmp"
export TICKWISE_TEST_PRINT_PDF="$work/acme.pdf"

echo "== three charts, tiled side by side"
"$tickwise" "$work/data/EAGLE.csv" "$work/data/CROWN.csv" "$work/data/ACME.csv" >"$work/run1.log" 2>&1 &
pid=$!
pids+=("$pid")
main="$(window 'Tickwise v5.8')" || { fail "no main window"; cat "$work/run1.log"; exit 1; }
read -r mx my mw mh <<<"$(geometry "$main")"
for t in ACME CROWN EAGLE; do window "$t" >/dev/null || fail "no chart $t"; done
sleep 0.5
press "$main" ctrl+v
sleep 1
cells="$(charts_geometry | awk '{print $2}' | sort -n | tr '\n' ' ')"
expect_eq "three cells side by side" "$cells" "0 266 532 "
heights="$(charts_geometry | awk '{print $3, $5}' | sort -u | tr '\n' ' ')"
expect_eq "cells below the main window" "$heights" "$((my + mh)) $((1024 - my - mh)) "
import -window root "$shots/shell-vert-tile.png"

echo "== save the group"
acme="$(window ACME)"
press "$acme" ctrl  # Ctrl in a chart selects it
sleep 0.3
press "$main" alt+g
sleep 0.3
xdotool key s
for _ in $(seq 50); do [ -f "$work/groups/three.grp" ] && break; sleep 0.1; done
[ -f "$work/groups/three.grp" ] && pass "group file written" || fail "no group file"
"$cli" group "$work/groups/three.grp" >"$work/group.txt" 2>&1 || fail "tickwise-cli group: $(cat "$work/group.txt")"
expect_eq "charts in the group" "$(grep -c '^' "$work/group.txt")" "4"
before="$(charts_geometry)"

echo "== the chart as GIF and BMP, compared with tickwise-cli render"
read -r _ _ aw ah <<<"$(geometry "$acme")"
press "$acme" ctrl+s
answer_message
press "$acme" ctrl+s
answer_message
"$cli" render "$work/data/ACME.csv" --home "$TICKWISE_HOME" --width "$aw" --height "$ah" \
  --screen 1280x1024 --date-format "d MMM yyyy" -o "$work/cli.png" >/dev/null 2>&1
for image in acme.gif acme.bmp; do
  if [ -f "$work/images/$image" ]; then
    d="$(compare -metric AE "$work/images/$image" "$work/cli.png" null: 2>&1 || true)"
    expect_eq "$image equals tickwise-cli render" "$d" "0"
  else
    fail "no $image"
  fi
done
cp "$work/images/acme.gif" "$shots/shell-acme.gif" 2>/dev/null || true

echo "== print to a PDF"
press "$acme" ctrl+p
for _ in $(seq 100); do [ -s "$work/acme.pdf" ] && break; sleep 0.1; done
if [ -s "$work/acme.pdf" ]; then
  sleep 0.5
  pdftoppm -r 50 -png -singlefile "$work/acme.pdf" "$shots/shell-print-page"
  read -r pw ph <<<"$(identify -format '%w %h' "$shots/shell-print-page.png")"
  [ "$pw" -gt "$ph" ] && pass "one landscape page ($pw x $ph)" || fail "page $pw x $ph is not landscape"
else
  fail "no PDF"
fi

echo "== horizontal tiling"
press "$main" ctrl+h
sleep 1
rows="$(charts_geometry | awk '{print $3}' | sort -n | tr '\n' ' ')"
third=$(((1024 - my - mh) / 3))
expect_eq "three rows" "$rows" "$((my + mh)) $((my + mh + third)) $((my + mh + 2 * third)) "
import -window root "$shots/shell-horz-tile.png"

echo "== close all, then the group from the command line"
press "$main" ctrl+c
sleep 0.5
expect_eq "charts after Close All" "$(($(count_windows ACME) + $(count_windows EAGLE) + $(count_windows CROWN)))" "0"
left="$(ls "$TICKWISE_HOME" | grep -ci '^~.*\.tmp$' || true)"
expect_eq "data files after Close All" "$left" "0"
press "$main" ctrl+x
wait_exit "$pid" && pass "program ended" || fail "program still running"

"$tickwise" "$work/groups/three.grp" >"$work/run2.log" 2>&1 &
pid=$!
pids+=("$pid")
main="$(window 'Tickwise v5.8')" || fail "no main window on the second start"
for t in ACME CROWN EAGLE; do window "$t" >/dev/null || fail "no chart $t from the group"; done
sleep 0.5
expect_eq "charts of the group, titles and places" "$(charts_geometry)" "$before"
import -window root "$shots/shell-group-loaded.png"
press "$main" ctrl+x
wait_exit "$pid" && pass "program ended" || fail "program still running"

echo "== the settings editor from a chart: a moving-average length saved for the symbol"
# A group of one ACME chart with a moving average (kind 1 in the price pane).
grp_string() { printf '\x06'; printf "\\x$(printf %02x "${#1}")"; printf '%s' "$1"; }
{
  printf '\x01'
  grp_string ACME; grp_string "$work/data/ACME.csv"; grp_string ""
  printf '\x02\x00\x02\x01\x02\x00\x02\x00'          # source, zoom, interval, chart type
  printf '\x02\x00\x02\x49\x03\x20\x03\x03\x58\x02'  # left 0, top 73, 800 x 600
  printf '\x02\x02\x02\x00\x02\x01\x02\x01\x02\x01'  # two items: {0, 1}, {1, 1}
  printf '\x00'
} >"$work/ma.grp"
printf '\x00\x01\x01\x01' >"$work/ma.osl"
"$tickwise" "$work/ma.grp" >"$work/run3.log" 2>&1 &
pid=$!
pids+=("$pid")
main="$(window 'Tickwise v5.8')" || fail "no main window for the editor"
chart="$(window ACME)" || fail "no ACME chart with a moving average"
sleep 0.5
import -window "$chart" "$work/ma-before.png"
press "$chart" ctrl+e
if editor="$(window 'Chart and indicator settings editor')"; then
  sleep 0.5
  xdotool mousemove --window "$editor" 138 51 click 1  # the Indicator tab (moving average)
  sleep 0.3
  xdotool mousemove --window "$editor" 190 162 click 1  # its length
  xdotool key ctrl+a
  xdotool type 40
  xdotool key Return
  sleep 0.2
  import -window "$editor" "$shots/shell-editor-length.png"
  xdotool mousemove --window "$editor" 489 77 click 1  # Save for Symbol ...
  if assign="$(window 'Assign chart oscillator settings')"; then
    sleep 0.5
    import -window "$assign" "$shots/shell-editor-assign.png"
    xdotool mousemove --window "$assign" 330 38 click 1  # ACME.csv, first in the list
    sleep 0.2
    xdotool mousemove --window "$assign" 422 357 click 1  # OK
    sleep 0.5
  else
    fail "no assignment dialog"
  fi
  xdotool mousemove --window "$editor" 489 343 click 1  # Done
  sleep 0.5
else
  fail "no settings editor on Ctrl+E"
fi
[ -f "$TICKWISE_HOME/ACME.prm" ] && pass "ACME.prm written" || fail "no ACME.prm: $(ls "$TICKWISE_HOME")"
import -window "$chart" "$work/ma-open.png"
d="$(compare -metric AE "$work/ma-before.png" "$work/ma-open.png" null: 2>&1 || true)"
expect_eq "the open chart keeps its settings" "$d" "0"
press "$main" ctrl+x
wait_exit "$pid" && pass "program ended" || fail "program still running"
"$cli" settings "$TICKWISE_HOME/ACME.prm" >"$work/acme-prm.txt" 2>&1 || true
"$tickwise" "$work/ma.grp" >"$work/run4.log" 2>&1 &
pid=$!
pids+=("$pid")
main="$(window 'Tickwise v5.8')" || fail "no main window the second time"
chart="$(window ACME)" || fail "no ACME chart the second time"
sleep 0.5
import -window "$chart" "$shots/shell-editor-chart-after.png"
read -r _ _ cw ch <<<"$(geometry "$chart")"
"$cli" render "$work/data/ACME.csv" --home "$TICKWISE_HOME" --requests "$work/ma.osl" --chart line \
  --width "$cw" --height "$ch" --screen 1280x1024 --date-format "d MMM yyyy" \
  -o "$work/ma-cli.png" >/dev/null 2>&1
crop="$((cw - 36))x${ch}+0+0"
convert "$shots/shell-editor-chart-after.png" -crop "$crop" +repage "$work/ma-window.png"
convert "$work/ma-cli.png" -crop "$crop" +repage "$work/ma-cli-crop.png"
d="$(compare -metric AE "$work/ma-window.png" "$work/ma-cli-crop.png" null: 2>&1 || true)"
expect_eq "the chart built anew uses the symbol's settings (as tickwise-cli draws them)" "$d" "0"
d="$(compare -metric AE "$work/ma-before.png" "$shots/shell-editor-chart-after.png" null: 2>&1 || true)"
[ "$d" != "0" ] && pass "the moving average changed ($d pixels)" || fail "the chart did not change"
press "$main" ctrl+x
wait_exit "$pid" && pass "program ended" || fail "program still running"

echo "== Space walks the list: each new chart replaces the selected one"
env -u TICKWISE_TEST_SAVE_AS "$tickwise" "$work/data/ACME.csv" "$work/data/CROWN.csv" \
  "$work/data/EAGLE.csv" >"$work/run5.log" 2>&1 &
pid=$!
pids+=("$pid")
main="$(window 'Tickwise v5.8')" || fail "no main window for the walk"
for t in ACME CROWN EAGLE; do window "$t" >/dev/null || fail "no chart $t for the walk"; done
sleep 0.5
press "$(window EAGLE)" ctrl  # the selected chart, which the first step replaces
sleep 0.3
press "$main" space
for _ in $(seq 6); do sleep 0.6; xdotool key space; done  # the main window keeps the keyboard
sleep 0.8
all="$(($(count_windows ACME) + $(count_windows CROWN) + $(count_windows EAGLE)))"
expect_eq "charts after seven steps" "$all" "3"
expect_eq "the main window keeps the keyboard" "$(xdotool getwindowfocus 2>/dev/null || true)" "$main"
expect_eq "data files after seven steps" "$(ls "$TICKWISE_HOME" | grep -ci '^~.*\.tmp$' || true)" "3"
import -window root "$shots/shell-space-walk.png"

echo "== the real save dialog"
press "$main" ctrl+s
if dialog="$(window 'Save Chart as Bitmap or GIF Image File')"; then
  pass "the image save dialog opens with its title"
  sleep 0.5
  import -window "$dialog" "$shots/shell-save-image-dialog.png"
  press "$dialog" Escape
  sleep 0.3
else
  fail "no image save dialog"
fi

echo "== the Modern look, kept for the next start"
press "$main" alt+w
sleep 0.3
xdotool key m
sleep 1
import -window root "$shots/shell-modern-look.png"
press "$main" ctrl+x
wait_exit "$pid" && pass "program ended" || fail "program still running"
grep -qx "ChartLook=modern" "$XDG_CONFIG_HOME/Tickwise/Tickwise58.conf" && pass "look kept" ||
  fail "no ChartLook=modern in the settings file"

if [ "$failures" -gt 0 ]; then
  echo "shell test: $failures failure(s)"
  exit 1
fi
echo "shell test: all passed"
