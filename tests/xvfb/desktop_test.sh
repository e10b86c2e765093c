#!/usr/bin/env bash
# Runs the real tickwise program under a virtual X server and checks what a user sees: the main
# window's title and place on a first start, a chart opened from the command line (its place,
# its pixels against tickwise-cli), Ctrl+F8 from the chart, close-down with Ctrl+X, the kept
# values and the program folder afterwards, a stored width of 0, and a second copy's reminder.
# Screenshots go to BUILD/xvfb-screenshots. Usage: tests/xvfb/desktop_test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$(cd "${1:-build/release}" && pwd)"
tickwise="$build/apps/tickwise/tickwise"
cli="$build/apps/tickwise-cli/tickwise-cli"
shots="$build/xvfb-screenshots"
for tool in Xvfb xdotool xwininfo xdpyinfo import compare; do
  command -v "$tool" >/dev/null || { echo "desktop test: $tool is missing (scripts/deps.sh)"; exit 1; }
done
[ -x "$tickwise" ] && [ -x "$cli" ] || { echo "desktop test: build tickwise and tickwise-cli first"; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/tickwise-xvfb.XXXXXX")"
mkdir -p "$shots" "$work/data" "$work/run"
chmod 700 "$work/run"
cp samples/ascii/ACME.csv samples/ascii/BOLT.txt "$work/data/"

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
[ -s "$work/display" ] || { echo "desktop test: Xvfb named no display"; cat "$work/xvfb.log"; exit 1; }
display=":$(head -1 "$work/display")"
export DISPLAY="$display" TICKWISE_HOME="$work/home" XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/run" LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM
for _ in $(seq 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "desktop test: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Waits for a mapped window whose whole title is $1; prints its id (the newest when several).
window() {
  local id=""
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
count_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
geometry() {  # x y width height of a window
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
expect_eq() { if [ "$2" = "$3" ]; then pass "$1 ($2)"; else fail "$1: got '$2', want '$3'"; fi; }
press() {  # focus a window and press keys in it
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.2
  xdotool key --clearmodifiers "$2"
}
wait_exit() {
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

echo "== first start with a chart from the command line"
"$tickwise" "$work/data/ACME.csv" >"$work/run1.log" 2>&1 &
pid=$!
pids+=("$pid")
main="$(window 'Tickwise v5.8')" || { fail "no main window"; cat "$work/run1.log"; exit 1; }
read -r mx my mw mh <<<"$(geometry "$main")"
expect_eq "main window place" "$mx $my $mw" "0 5 800"
[ "$mh" -ge 68 ] && pass "main window height $mh" || fail "main window height $mh < 68"
[ -d "$TICKWISE_HOME/Groups" ] && pass "Groups folder created" || fail "no Groups folder"
chart="$(window 'ACME')" || fail "no chart window"
sleep 0.5
read -r cx cy cw ch <<<"$(geometry "$chart")"
expect_eq "chart below the main window" "$cx $cy $cw" "0 $((my + mh)) 800"
expect_eq "chart down to the bottom of the screen" "$((cy + ch))" "1024"
import -window root "$shots/desktop.png"
import -window "$main" "$shots/main-window.png"
import -window "$chart" "$shots/chart-window.png"

# The window's pixels are what tickwise-cli draws for the same chart (the scroll arrows aside).
"$cli" render "$work/data/ACME.csv" --home "$TICKWISE_HOME" --width "$cw" --height "$ch" \
  --screen 1280x1024 --date-format "d MMM yyyy" -o "$work/cli.png" >/dev/null 2>&1
crop="$((cw - 36))x${ch}+0+0"
convert "$shots/chart-window.png" -crop "$crop" +repage "$work/window-crop.png"
convert "$work/cli.png" -crop "$crop" +repage "$work/cli-crop.png"
diff_pixels="$(compare -metric AE "$work/window-crop.png" "$work/cli-crop.png" null: 2>&1 || true)"
expect_eq "chart pixels equal tickwise-cli render" "$diff_pixels" "0"

echo "== Ctrl+F8 in the chart"
press "$chart" ctrl+F8
for _ in $(seq 50); do [ "$(count_windows ACME)" -ge 2 ] && break; sleep 0.1; done
expect_eq "charts of ACME" "$(count_windows ACME)" "2"
copy="$(xdotool search --onlyvisible --name '^ACME$' | while read -r w; do
  read -r _ _ w2 h2 <<<"$(geometry "$w")"; [ "${w2}x${h2}" = "508x327" ] && echo "$w"; done | head -1)"
if [ -n "$copy" ]; then
  read -r dx dy dw dh <<<"$(geometry "$copy")"
  expect_eq "Ctrl+F8 chart" "$dx $dy $dw $dh" "0 $((my + mh)) 508 327"
  import -window root "$shots/desktop-ctrl-f8.png"
else
  fail "no 508 x 327 chart after Ctrl+F8"
fi
[ "$(ls "$TICKWISE_HOME" | grep -ci '^~tem.*\.tmp$')" = 2 ] && pass "two data files while open" ||
  fail "data files while open: $(ls "$TICKWISE_HOME")"

echo "== close with Ctrl+X"
press "$main" ctrl+x
wait_exit "$pid" && pass "program ended" || fail "program still running after Ctrl+X"
conf="$XDG_CONFIG_HOME/Tickwise/Tickwise58.conf"
if [ -f "$conf" ]; then
  grep -qx "Left=0" "$conf" && grep -qx "Top=5" "$conf" && grep -qx "Width=800" "$conf" &&
    pass "window values kept" || fail "window values: $(grep -E 'Left|Top|Width' "$conf" | tr '\n' ' ')"
  grep -qx "AsciiDataDir=$work/data" "$conf" && pass "ASCII folder kept" || fail "AsciiDataDir not kept"
  grep -qx "SourceFileType=0" "$conf" && pass "source kept" || fail "SourceFileType not kept"
  grep -qx "GroupDir=$TICKWISE_HOME/Groups" "$conf" && pass "group folder spelled as on disk" ||
    fail "GroupDir: $(grep GroupDir "$conf")"
else
  fail "no settings file $conf"
fi
left="$(ls "$TICKWISE_HOME" | grep -ci '^~.*\.tmp$' || true)"
expect_eq "temporary data files left" "$left" "0"
[ -f "$TICKWISE_HOME/PrmsList.Lst" ] && pass "settings index saved" || fail "no PrmsList.Lst"

echo "== a stored width of 0, and a second copy"
sed -i 's/^Width=.*/Width=0/' "$conf"
"$tickwise" >"$work/run2.log" 2>&1 &
first=$!
pids+=("$first")
main="$(window 'Tickwise v5.8')" || fail "no main window on the second start"
sleep 0.3
read -r mx my mw mh <<<"$(geometry "$main")"
expect_eq "width 0 spans the screen" "$mx $my $mw" "0 0 1280"
"$tickwise" >"$work/run3.log" 2>&1 &
second=$!
pids+=("$second")
reminder="$(window 'Tickwise')" && pass "second copy shows the reminder" || fail "no reminder"
import -window root "$shots/second-copy-reminder.png"
[ -n "${reminder:-}" ] && press "$reminder" Return
for _ in $(seq 50); do [ "$(count_windows 'Tickwise v5.8')" -ge 2 ] && break; sleep 0.1; done
expect_eq "both copies run" "$(count_windows 'Tickwise v5.8')" "2"
for w in $(xdotool search --onlyvisible --name '^Tickwise v5.8$'); do press "$w" ctrl+x; sleep 0.3; done
wait_exit "$first" && wait_exit "$second" && pass "both copies ended" || fail "a copy still runs"

echo "== a stored place off every screen"
sed -i 's/^Width=.*/Width=900/; s/^Left=.*/Left=5000/; s/^Top=.*/Top=3000/' "$conf"
"$tickwise" >"$work/run4.log" 2>&1 &
pid=$!
pids+=("$pid")
main="$(window 'Tickwise v5.8')" || fail "no main window after a place off the screen"
sleep 0.3
read -r mx my mw mh <<<"$(geometry "$main")"
expect_eq "back on the screen" "$mx $my $mw" "0 0 900"
press "$main" ctrl+x
wait_exit "$pid" && pass "program ended" || fail "program still running"

echo "== the command line"
"$tickwise" --help >"$work/help.txt" 2>&1 && grep -q "FILE.grp" "$work/help.txt" &&
  pass "tickwise --help" || fail "tickwise --help: $(head -3 "$work/help.txt")"
status=0
"$tickwise" --no-such-option >/dev/null 2>&1 || status=$?
expect_eq "unknown option refused" "$status" "2"

echo "== screenshots in $shots"
if [ "$failures" -gt 0 ]; then
  echo "desktop test: $failures failure(s)"
  exit 1
fi
echo "desktop test: all passed"
