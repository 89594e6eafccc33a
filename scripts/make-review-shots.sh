#!/usr/bin/env bash
# Screenshots for reviewing the configuration windows at a display scale: the program on its
# built-in reader simulator under a private Xvfb screen of 1280x1024, driven by the keyboard
# through xdotool, the whole screen grabbed with ImageMagick's import.
#
#   scripts/make-review-shots.sh [BUILD_DIR] [OUT_DIR] [SCALE]
#
# BUILD_DIR (default build) holds app/tkv3-80; OUT_DIR (default review-shots) receives:
#   kel2030.png, kel2030-end.png   the KEL-20/30 window as read, then scrolled to Close
#   reading.png                    a read under way ("Reading 2 of 4")
#   written.png                    a write checked by the read after it ("Written and verified")
#   not-taken.png                  a write whose alarm level the dosimeter did not take
#   reader-empty.png               the reader emptied, the last values marked as old
#   kel20.png, kel20-end.png       the KEL-20 window as read, then scrolled to Close
# SCALE (default 1.5) is the display scale (QT_SCALE_FACTOR). The simulator runs in real time
# at 4800 baud; the read under way is slowed by the panel's split replies and its shot timed.
# Needs xvfb, xdotool and imagemagick (scripts/install-deps.sh --test installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build}/app/tkv3-80
out=$(realpath -m "${2:-review-shots}")
scale=${3:-1.5}

for tool in Xvfb xdotool import xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh --test)" >&2; exit 1; }
done
[ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }
mkdir -p "$out"

# shellcheck source=scripts/lib/xvfb.sh
. scripts/lib/xvfb.sh
start_xvfb 1280x1024
# settings of the user's own (the log pane open, its height) stay out of the pictures
export XDG_CONFIG_HOME=$work/config

# Keys to the main window ($1 = main) or to the simulator's panel ($1 = panel).
keys() {
  local id=$main
  [ "$1" = panel ] && id=$panel
  shift
  keys_to "$id" "$@"
}

shot() {
  import -window root "$out/$1"
  echo "$out/$1"
}

# The reader's conversation after an insertion, and the window's read, take a few seconds.
read_wait() { sleep 7; }

mkdir -p "$work/run"
printf 'COM1\r\nFile:report.txt\r\ncertificates.txt\r\n' >"$work/run/TKV3_80.INI"
printf 'SHOTS\r\n' >"$work/run/TKV3_80K.INI"  # factory mode under a code of this folder's own
QT_SCALE_FACTOR=$scale "$program" --dir "$work/run" --simulate kel2030 SHOTS Y >"$work/app.log" 2>&1 &
app_pid=$!
main=$(window "TKV-3/80 for Windows")
# The panel has no room beside a main window that fills the screen: off the screen it still
# takes the keys.
panel=$(window "TKV-3 Reader Simulator")
xdotool windowmove --sync "$panel" 1280 0
read_wait

# --- the KEL-20/30 window: as read, then at its last control ---
shot kel2030.png
keys main shift+Tab
sleep 0.5
shot kel2030-end.png

# --- a read under way, a write verified, a write not taken, the reader emptied ---
# the next two replies come in pieces, slowly: the read dwells on its second reply
keys panel alt+n ctrl+a 2 alt+p alt+n ctrl+a 1
keys main alt+r
sleep 1.6
shot reading.png
sleep 4
keys main alt+w
sleep 4
shot written.png
keys panel alt+k  # the dosimeter keeps its alarm levels from now on
keys main alt+1 ctrl+a 2 0 0 0 alt+w
sleep 4
shot not-taken.png
keys panel alt+r
sleep 2.5
shot reader-empty.png

# --- the KEL-20 window takes the KEL-20/30 window's place ---
keys panel alt+0
read_wait
shot kel20.png
keys main shift+Tab
sleep 0.5
shot kel20-end.png
