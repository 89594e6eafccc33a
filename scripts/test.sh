#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: once in an optimised Release build with
# warnings as errors (and the benchmarks built), once under AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzz
# targets briefly under clang.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

scripts/install-deps.sh --test

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DBUILD_TESTING=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build build -DCMAKE_BUILD_TYPE=Release -DTKV_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/lint.sh build

build build-asan -DCMAKE_BUILD_TYPE=Debug -DTKV_WERROR=ON -DTKV_SANITIZE=ON -DTKV_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

if [ -d fuzz ]; then
  build build-fuzz -DCMAKE_BUILD_TYPE=Debug -DTKV_WERROR=ON -DTKV_FUZZ=ON -DTKV_BENCH=OFF \
    -DCMAKE_CXX_COMPILER=clang++-14
  ctest --test-dir build-fuzz --output-on-failure -L fuzz
fi
echo "All tests passed."
