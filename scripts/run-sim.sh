#!/usr/bin/env bash
# Runs the program on its built-in reader simulator: checks for a display, installs what building
# needs, builds the program alone in build-sim/ (no tests, so no test packages), prepares a
# working directory of its own (run/) and starts "tkv3-80 --simulate none" there (an empty
# reader). Further arguments go to the program, e.g.
#   scripts/run-sim.sh --simulate=kel2030 TOLMA
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
There is no display ($DISPLAY is empty), so the program's windows cannot be shown.
Run it under a virtual X display instead, for example:

    xvfb-run -a -s '-screen 0 1280x1024x24' scripts/run-sim.sh

or start one yourself and point the program at it:

    Xvfb :99 -screen 0 1280x1024x24 -nolisten tcp &
    DISPLAY=:99 scripts/run-sim.sh

(xvfb-run and Xvfb come with the Debian package xvfb, "apt-get install xvfb";
"import -window root shot.png" with DISPLAY=:99 takes a screenshot of the virtual screen.)
MSG
  exit 1
fi

scripts/install-deps.sh
cmake -S "$root" -B "$root/build-sim" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DTKV_BENCH=OFF >/dev/null
cmake --build "$root/build-sim" --target tkv3-80

# A ready settings file, so that the first run is not the settings-only run: port COM1 (the
# simulator takes any), reports appended to report.txt, certificates to certificates.txt.
mkdir -p "$root/run"
if [ ! -f "$root/run/TKV3_80.INI" ]; then
  printf 'COM1\r\nFile:report.txt\r\ncertificates.txt\r\n' >"$root/run/TKV3_80.INI"
fi

# A later --simulate among the arguments replaces this one.
exec "$root/build-sim/app/tkv3-80" --dir "$root/run" --simulate none "$@"
