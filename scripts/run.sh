#!/usr/bin/env bash
# Installs what the project needs, builds it and starts the program; on first
# start the program copies the shipped library into the data folder. Without a
# display it runs in a virtual one (Xvfb) and waits there until stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/runtime-dir.sh
./scripts/install-deps.sh
./scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the program runs in a virtual display (Xvfb) and shows nothing here; stop it with Ctrl+C." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/rezavuvir "$@"
fi
exec build/rezavuvir "$@"
