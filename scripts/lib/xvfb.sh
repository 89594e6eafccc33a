# shellcheck shell=bash
# The display set-up of the screenshot scripts, sourced by them: a private Xvfb display, the
# program's windows found by their titles, keys sent to a window. Sourcing it makes the folder
# $work (removed at the end with the display and the program started as $app_pid) and sets the
# trap that ends them.

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own (Xvfb picks a free number) with a screen of $1 (WIDTHxHEIGHT), and any
# further options of Xvfb; DISPLAY points at it from then on.
start_xvfb() {
  local screen=$1
  shift
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp "$@" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  DISPLAY=:$(head -n 1 "$work/display")
  export DISPLAY
  xdpyinfo >/dev/null
}

# The top-level window whose title begins with $1, once it is shown (at most 15 s).
window() {
  local id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "no window \"$1\" appeared; the program said:" >&2
  cat "$work/app.log" >&2
  exit 1
}

# Keys to the window with the id $1 (it gets the keyboard first: there is no window manager).
keys_to() {
  local id=$1
  shift
  xdotool windowfocus --sync "$id"
  sleep 0.3
  xdotool key --delay 120 "$@"
}
