#!/usr/bin/env bash
# Installs what the project needs, builds it and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/runtime-dir.sh
./scripts/install-deps.sh
./scripts/build.sh
# Two more tests at a time than cores: the two window-stacking tests, the
# longest, spend most of their time waiting for the window manager.
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(($(nproc) + 2))" --timeout 600)
# Then the whole program, its tools and the whole suite under the address and
# undefined-behaviour checks: a second build of everything and a suite that
# runs a few times slower. The script engine, which takes outside input (fee
# formulas), is built there as its own sanitizer build (CI's
# `./scripts/test-sanitized.sh`) builds it, so its tests and fuzz runs are not
# built and run a second time.
./scripts/test-sanitized.sh --all
