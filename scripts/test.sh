#!/usr/bin/env bash
# Installs what the project needs, builds it and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/runtime-dir.sh
./scripts/install-deps.sh
./scripts/build.sh
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600)
# The script engine takes outside input (fee formulas): its tests and fuzz runs
# again under the address and undefined-behaviour checks.
./scripts/test-sanitized.sh
# Then the whole program, its tools and the whole suite under the same checks:
# a second build of everything (some 15-20 minutes on two cores) and a suite
# that runs a few times slower.
./scripts/test-sanitized.sh --all
