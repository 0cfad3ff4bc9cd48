#!/usr/bin/env bash
# Builds the script engine and its tests with address and undefined-behaviour
# checks into build-asan/ and runs them (the engine's fuzz runs included).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRZ_ENGINE_SANITIZE=ON -DRZ_WERROR=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
cd build-asan
export UBSAN_OPTIONS=print_stacktrace=1
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600
