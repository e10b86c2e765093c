#!/usr/bin/env bash
# Installs what is missing, builds Tickwise and shows it at work on the bundled sample data.
#
#   scripts/run.sh                    with a display: the desktop program with sample charts open;
#                                     without one: the sample charts drawn by tickwise-cli in out/
#   scripts/run.sh --screenshot FILE  the desktop program under a virtual X server (Xvfb); saves
#                                     a screenshot of the desktop to FILE (PNG)
#
# The program runs with a home of its own (out/home, settings in out/config) whose ASCII data
# folder is samples/ascii, so it never touches the user's own Tickwise files.
set -euo pipefail
cd "$(dirname "$0")/.."
screenshot=""
if [ "${1:-}" = "--screenshot" ]; then
  [ -n "${2:-}" ] || { echo "usage: scripts/run.sh [--screenshot FILE]"; exit 2; }
  screenshot="$(realpath -m "$2")"
fi
scripts/deps.sh
scripts/build.sh release
cli=build/release/apps/tickwise-cli/tickwise-cli
tickwise=build/release/apps/tickwise/tickwise
export TICKWISE_HOME="${TICKWISE_HOME:-$PWD/out/home}"
export XDG_CONFIG_HOME="$PWD/out/config"
mkdir -p "$TICKWISE_HOME" "$XDG_CONFIG_HOME/Tickwise"
conf="$XDG_CONFIG_HOME/Tickwise/Tickwise58.conf"
if [ ! -f "$conf" ]; then
  printf '[Dirs]\nAsciiDataDir=%s\nSourceFileType=0\n' "$PWD/samples/ascii" >"$conf"
fi
charts=(samples/ascii/ACME.csv samples/ascii/CROWN.csv samples/ascii/EAGLE.csv)

if [ -n "$screenshot" ]; then
  display=""
  for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display number"; exit 1; }
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  export DISPLAY="$display"
  # A session of its own: a copy running on the real desktop does not matter here.
  export XDG_RUNTIME_DIR="$PWD/out/run"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  for _ in $(seq 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  "$tickwise" "${charts[@]}" &
  program=$!
  for title in ACME CROWN EAGLE; do
    for _ in $(seq 100); do
      xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && break
      sleep 0.1
    done
  done
  # Lay the charts out side by side below the main window (each renders when its resize ends).
  main_bottom=73
  x=0
  for title in ACME CROWN EAGLE; do
    w="$(xdotool search --onlyvisible --name "^$title\$" | head -1)"
    xdotool windowmove "$w" "$x" "$main_bottom" windowsize "$w" 426 $((1024 - main_bottom))
    x=$((x + 427))
  done
  sleep 1
  mkdir -p "$(dirname "$screenshot")"
  import -window root "$screenshot"
  main="$(xdotool search --onlyvisible --name '^Tickwise v5.8$' | head -1)"
  xdotool windowfocus --sync "$main" key --clearmodifiers ctrl+x 2>/dev/null || kill "$program"
  wait "$program" 2>/dev/null || true
  echo "$screenshot"
  exit 0
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting Tickwise with sample charts (home: $TICKWISE_HOME)"
  exec "$tickwise" "${charts[@]}"
fi

echo "No display (DISPLAY is not set): the desktop program cannot start here."
echo "Showing the sample data with tickwise-cli instead; scripts/run.sh --screenshot FILE runs"
echo "the desktop program under a virtual X server and saves a picture of it."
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
