#!/usr/bin/env bash
# Installs what the project needs, builds it, makes the demo library when there
# is none yet and starts the program. Under a display-less session it runs in Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
data_dir="${REZAVUVIR_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/rezavuvir}"
mkdir -p "$data_dir"
if [ ! -f "$data_dir/Rezavuvir.dat" ] && [ -x build/data/rz_demolib ]; then
  build/data/rz_demolib "$data_dir/Rezavuvir.dat"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/rezavuvir "$@"
fi
exec build/rezavuvir "$@"
