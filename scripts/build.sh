#!/usr/bin/env bash
# Configures and builds the project into build/ (Ninja, all cores); a compiler
# warning fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/runtime-dir.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRZ_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
