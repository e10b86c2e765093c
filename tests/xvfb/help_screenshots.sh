#!/usr/bin/env bash
# Takes the pictures of the help pages (docs/help/images) from the real program under Xvfb: the
# desktop, each menu opened, the about box and the help window.
# Usage: tests/xvfb/help_screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="$(cd "${1:-build/release}" && pwd)"
images="$PWD/docs/help/images"
work="$(mktemp -d "${TMPDIR:-/tmp}/tickwise-help.XXXXXX")"
mkdir -p "$images" "$work/run" && chmod 700 "$work/run"
display=""
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY="$display" TICKWISE_HOME="$work/home" XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/run" LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM
for _ in $(seq 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
"$build/apps/tickwise/tickwise" samples/ascii/ACME.csv &
program=$!
for _ in $(seq 100); do xdotool search --onlyvisible --name '^ACME$' >/dev/null 2>&1 && break; sleep 0.1; done
main="$(xdotool search --onlyvisible --name '^Tickwise v5.8$' | head -1)"
chart="$(xdotool search --onlyvisible --name '^ACME$' | head -1)"
xdotool windowmove "$chart" 0 73 windowsize "$chart" 640 420
sleep 0.8
import -window root -crop 800x500+0+0 "$images/desktop.png"
shoot_menu() {  # key, file
  xdotool windowfocus --sync "$main"
  sleep 0.2
  xdotool key --clearmodifiers "$1"
  sleep 0.5
  import -window root -crop 800x330+0+0 "$images/$2"
  xdotool key Escape
  sleep 0.2
}
shoot_menu alt+c menu-chart.png
shoot_menu alt+g menu-groups.png
shoot_menu alt+w menu-window.png
shoot_menu alt+i menu-interval.png
shoot_menu alt+h menu-help.png
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers alt+h
sleep 0.3
xdotool key a
sleep 0.6
about="$(xdotool search --onlyvisible --name '^About Tickwise$' | head -1)"
import -window "$about" "$images/about.png"
xdotool windowfocus --sync "$about" key Return
sleep 0.3
xdotool windowfocus --sync "$main" key F1
sleep 0.8
help="$(xdotool search --onlyvisible --name '^Tickwise Help$' | head -1)"
import -window "$help" "$images/help-window.png"
xdotool windowfocus --sync "$main" key --clearmodifiers ctrl+x
wait "$program" || true
ls "$images"
