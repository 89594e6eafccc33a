#!/usr/bin/env bash
# Takes the screenshots of the operator's manual (data/manual/*.png) again: runs the program on
# its built-in reader simulator under a private Xvfb display, drives it with the keyboard (and
# a few mouse clicks: a child window's menu, a preset's buttons, the log label) through xdotool,
# and grabs each window with ImageMagick's import, cropped to the window and reduced to 256
# colours.
#
#   scripts/make-manual-shots.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR (default build-sim) is configured and its tkv3-80 built when the program is missing
# there. OUT_DIR (default data/manual) receives the pictures. Needs xvfb, xdotool and
# imagemagick (scripts/install-deps.sh --test installs them).
# The pages name the files; the help browser's test checks that every one they name exists.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-sim}
out=$(realpath -m "${2:-$root/data/manual}")
program=$build/app/tkv3-80

for tool in Xvfb xdotool import convert xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh --test)" >&2; exit 1; }
done
if [ ! -x "$program" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DTKV_BENCH=OFF >/dev/null
  cmake --build "$build" --target tkv3-80
fi
mkdir -p "$out"

# shellcheck source=scripts/lib/xvfb.sh
. scripts/lib/xvfb.sh
# settings of the user's own (the log pane open, say) stay out of the pictures
export XDG_CONFIG_HOME=$work/config

# A screen large enough for the biggest child window and the simulator's panel beside it; it
# does not reset between the runs.
start_xvfb 1920x1200 -noreset

# Keys to the window titled $1.
keys() {
  local id
  id=$(window "$1")
  shift
  keys_to "$id" "$@"
}

# Saves the image $1 small: no metadata, 256 colours (the windows have few).
save() {
  convert "$work/shot.png" -strip -colors 256 "PNG8:$out/$1"
  echo "$out/$1: $(identify -format '%wx%h' "$out/$1"), $(stat -c %s "$out/$1") bytes"
}

# A top-level window (a dialog or message box) as it is.
shot_window() {
  import -window "$(window "$1")" "$work/shot.png"
  save "$2"
}

# Where runs of at least 20 pixels of colour $1 begin first and end last on the column of
# pixels read from standard input (ImageMagick's text form of an image, one pixel a line).
grey_runs() {
  awk -v bg="$1" 'NR > 1 {
      split($1, p, "[,:]")
      if (index($0, "#" bg) > 0) {
        if (run++ == 0) start = p[2]
        if (run >= 20) { if (first == "") first = start; last = p[2] }
      } else run = 0
    } END { print first, last }'
}

# The main window's child area: its grey and its first and last row, measured along the right
# edge while no child window reaches there (the main window keeps its size from then on).
measure_area() {
  local w h
  import -window "$(window "TKV-3/80 for Windows")" "$work/main.png"
  read -r w h < <(identify -format '%w %h\n' "$work/main.png")
  area_bg=$(convert "$work/main.png" -format "%[hex:p{$((w - 5)),$((h / 2))}]" info:)
  convert "$work/main.png" -crop "1x${h}+$((w - 5))+0" +repage "$work/column.txt"
  read -r area_top area_last < <(grey_runs "$area_bg" <"$work/column.txt")
}

# A child window as it sits in the main window's child area: what is not grey there; with $2,
# only its lowest $2 pixels.
shot_child() {
  local w box
  import -window "$(window "TKV-3/80 for Windows")" "$work/main.png"
  w=$(identify -format '%w' "$work/main.png")
  read -r -a box < <(convert "$work/main.png" -crop "${w}x$((area_last + 1 - area_top))+0+$area_top" \
    +repage -bordercolor "#$area_bg" -border 1 -trim -format '%w %h %X %Y\n' info:)
  convert "$work/main.png" -crop "${box[0]}x${box[1]}+$((box[2] - 1))+$((area_top + box[3] - 1))" \
    +repage "$work/shot.png"
  if [ -n "${2:-}" ]; then
    convert "$work/shot.png" -gravity south -crop "x$2+0+0" +repage "$work/shot.png"
  fi
  save "$1"
}

# Starts the program in a fresh working folder with the given arguments.
start() {
  [ -n "$app_pid" ] && { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; }
  rm -rf "$work/run" && mkdir -p "$work/run"
  printf 'COM1\r\nFile:report.txt\r\ncertificates.txt\r\n' >"$work/run/TKV3_80.INI"
  # factory mode under a code of this folder's own
  printf 'SHOTS\r\n' >"$work/run/TKV3_80K.INI"
  "$root/$program" --dir "$work/run" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
  # room for the largest child window, with the simulator's panel beside it
  xdotool windowsize --sync "$(window "TKV-3/80 for Windows")" 1400 1150
  xdotool windowmove --sync "$(window "TKV-3 Reader Simulator")" 1420 0
  sleep 1
}

# The reader's conversation after an insertion takes about four seconds at 4800 baud.
read_wait() { sleep 7; }

# --- an empty reader: the main window, the settings, the passwords ---
start --simulate none
measure_area
main=$(window "TKV-3/80 for Windows")
xdotool windowsize --sync "$main" 640 420
sleep 0.5
import -window "$main" "$work/shot.png"
save main-window.png
keys "TKV-3/80 for Windows" alt+o s
shot_window "TKV-3/80 Settings" settings.png
keys "TKV-3/80 Settings" alt+c
keys "TKV-3/80 for Windows" alt+o c
shot_window "Change Password" change-password.png
keys "Change Password" Escape

# --- a KEL-20/30 in factory mode: the window, a preset, the calibration ---
start --simulate kel2030 SHOTS Y
read_wait
shot_child kel2030.png
# a write and its outcome on the status line
keys "TKV-3/80 for Windows" alt+w
read_wait
shot_child written.png 75
# the child window's own menu "Quick", first item
xdotool mousemove 30 51 click 1
sleep 0.5
xdotool key Down Return
# a set filled from the dosimeter just read ("Copy from current"), with a description
preset=$(window "Default Settings 1")
xdotool windowfocus --sync "$preset"
xdotool mousemove --window "$preset" 210 438 click 1
xdotool mousemove --window "$preset" 280 410 click --repeat 3 1
xdotool type --delay 40 "Site standard, stand alone"
sleep 0.3
shot_window "Default Settings 1" presets.png
keys "Default Settings 1" alt+c
sleep 0.5
keys "TKV-3/80 for Windows" alt+a
window "Calibrate KEL-20/30" >/dev/null
xdotool type --delay 80 3000
shot_window "Calibrate KEL-20/30" calibrate.png
keys "Calibrate KEL-20/30" alt+s
shot_window "Start Calibration" calib-msg.png
# the dosimeter leaves the reader for the field: the simulator's Remove
keys "TKV-3 Reader Simulator" alt+r
sleep 2

# --- a KEL-20 with a custom dose alarm; the quick configuration types ---
start --simulate none
keys "TKV-3 Reader Simulator" alt+v
read_wait
shot_child kel20.png
# the types are edited with the reader empty; the window keeps the values read, marked
keys "TKV-3 Reader Simulator" alt+r
sleep 2
shot_child reader-empty.png 75
keys "TKV-3/80 for Windows" alt+e
sleep 1
shot_child quick-defaults.png

# --- a dosimeter of a type the program does not serve ---
start --simulate wrongtype
shot_window "ERROR" msg-wrongtype.png

# --- the log pane after a read and a write, opened by its label at the right of the status row
# (the last run: the program remembers the pane open) ---
start --simulate kel2030
read_wait
keys "TKV-3/80 for Windows" alt+w
read_wait
main=$(window "TKV-3/80 for Windows")
xdotool windowsize --sync "$main" 980 860
sleep 0.5
read -r main_w main_h < <(xdotool getwindowgeometry "$main" |
  awk '/Geometry/ { sub("x", " ", $2); print $2 }')
xdotool mousemove --window "$main" $((main_w - 16)) $((main_h - 13)) click 1
sleep 1
import -window "$main" "$work/shot.png"
save log-pane.png

echo "done"
