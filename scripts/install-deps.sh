#!/usr/bin/env bash
# Installs the Debian packages the project needs. Idempotent; run as root (or with sudo).
#
#   scripts/install-deps.sh            building and running the programs
#   scripts/install-deps.sh --test     also everything the tests and the static analysis use
#   scripts/install-deps.sh --package  also what scripts/package.sh uses to make and check the .deb
set -euo pipefail

# Building and running: compiler and build tools, Qt (widgets, serial port), CUPS for printing.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev libgl1-mesa-dev
  libcups2-dev
)
# Tests only: GoogleTest, clang with its fuzzing runtime, the analysers, socat and Python's
# serial package for the port tests, a print server for the spooler tests, and a virtual
# display with screenshot tools.
test_packages=(
  libgtest-dev libgmock-dev
  clang-14 libclang-rt-14-dev clang-tidy clang-format cppcheck
  socat python3 python3-serial
  cups cups-client cups-bsd
  xvfb xauth x11-utils imagemagick xdotool
)
package_packages=(dpkg-dev file lintian desktop-file-utils)

for arg in "$@"; do
  case $arg in
    --test) packages+=("${test_packages[@]}") ;;
    --package) packages+=("${package_packages[@]}") ;;
    *) echo "usage: $0 [--test] [--package]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
