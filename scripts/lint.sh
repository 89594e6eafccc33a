#!/usr/bin/env bash
# Static analysis of our own sources: clang-format (the committed .clang-format), clang-tidy (checks in .clang-tidy) and cppcheck.
# The analyser's leak check is off: it flags the slot objects inside Qt's own QTimer::singleShot;
# leaks are caught at run time by the sanitizer build instead.
# Needs a configured build directory with compile_commands.json (default: build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || { echo "configure $build first" >&2; exit 2; }

mapfile -t sources < <(git ls-files '*.cpp' | grep -E '^(core|codec|link|sim|device|shell|kel2030|kel20|calibration|reports|ui|cli|app|tools)/')
echo "clang-format"
mapfile -t formatted < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${formatted[@]}"

echo "clang-tidy: ${#sources[@]} files"
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet \
  --extra-arg=-Wno-unknown-warning-option 2>/dev/null

echo "cppcheck"
cppcheck --quiet --error-exitcode=1 --std=c++20 --language=c++ --inline-suppr \
  --enable=warning,performance,portability --suppress=missingIncludeSystem \
  --suppress=unknownMacro -I . "${sources[@]}"
echo "lint clean"
