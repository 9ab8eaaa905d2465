#!/usr/bin/env bash
# Runs the given command on a private Xvfb screen of 1024x768 under the openbox window manager.
# Exits 77 (skipped) when either is not installed.
set -euo pipefail

for p in Xvfb openbox; do
  if ! command -v "$p" >/dev/null; then
    echo "SKIP: $p is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

dir=$(mktemp -d)
xvfb_pid=""
wm_pid=""
stop() {
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap stop EXIT

# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$dir/display" ]] && break
  sleep 0.05
done
export DISPLAY=":$(cat "$dir/display")"
openbox --sm-disable >"$dir/openbox.log" 2>&1 &
wm_pid=$!
sleep 1
QT_QPA_PLATFORM=xcb "$@"
