#!/usr/bin/env bash
# Builds with address and undefined-behaviour checks and runs the tests.
#   scripts/test-sanitized.sh         the script engine and its tests alone, in
#                                     build-asan/ (its fuzz runs included; CI)
#   scripts/test-sanitized.sh --all   the whole program and suite, in build-san/
# A report from our code fails the run; leaks inside FFmpeg and the media and
# font libraries are theirs (scripts/lsan-suppressions.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --all ]; then
  dir=build-san
  cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRZ_SANITIZE=ON -DRZ_BUILD_BENCH=OFF -DRZ_WERROR=ON >/dev/null
else
  dir=build-asan
  cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRZ_ENGINE_SANITIZE=ON -DRZ_WERROR=ON >/dev/null
fi
export UBSAN_OPTIONS=print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt
cmake --build $dir -j"$(nproc)"
cd $dir
# Two more tests at a time than cores, as in scripts/test.sh: the window
# tests mostly wait for the window manager.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(($(nproc) + 2))" --timeout 1200
