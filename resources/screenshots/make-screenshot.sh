#!/usr/bin/env bash
# make-screenshot.sh [BUILD_DIR]: takes main-window.png, the screenshot that the metainfo names (a
# release puts this file on the home page under screenshots/), from the real program of BUILD_DIR
# (default build/) on a private Xvfb display at twice the size: the window with a few sample files
# listed from a user's picture folder. Needs root for a private mount namespace, in which a tmpfs
# over /home holds that user's home; nothing outside is touched. Needs xvfb-run, xdotool and
# ImageMagick.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)

if [ "${MAKE_SCREENSHOT_INSIDE:-}" != 1 ]; then
  exec unshare -m --propagation private env MAKE_SCREENSHOT_INSIDE=1 \
    xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" "$0" "$build"
fi

mount -t tmpfs tmpfs /home
export HOME=/home/alex XDG_CONFIG_HOME=/home/alex/.config XDG_RUNTIME_DIR=/home/alex/.run
pictures="$HOME/Pictures/Old scans"
mkdir -p "$HOME/Desktop" "$pictures/1994" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$build"/Samples/*.pcx "$pictures/"
cp "$build/Samples/marbles-256.pcx" "$pictures/1994/title-screen.pcx"
cp "$build/Samples/tiles-16planar.pcx" "$pictures/1994/level-map.pcx"
cd "$HOME"
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 "$build/valdremo" "$pictures" &
program=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^Valdremo$' 2>/dev/null | head -n1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "make-screenshot.sh: the window did not appear" >&2; kill "$program"; exit 1; }
sleep 3 # the listed files arrive once the window has loaded
xdotool mousemove 0 0
sleep 0.5
import -window "$window" "$here/main-window.png"
kill "$program"
echo "wrote $here/main-window.png"
