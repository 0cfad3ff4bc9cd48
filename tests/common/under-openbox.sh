#!/usr/bin/env bash
# Runs a test program on a virtual screen of its own (Xvfb) under a real window
# manager (openbox): under-openbox.sh WIDTHxHEIGHT program [arguments...]
set -euo pipefail
size=$1
shift
for tool in Xvfb openbox xprop xdotool wmctrl; do
  command -v "$tool" >/dev/null || { echo "under-openbox: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The server picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "under-openbox: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
# The window manager is up once it names itself on the root window.
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { cat "$work/openbox.log" >&2; echo "under-openbox: openbox did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
export RZ_SCREEN_SIZE="$size"
"$@"
