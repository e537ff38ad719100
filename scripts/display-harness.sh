#!/usr/bin/env bash
# Runs the display harness for a few seconds on a virtual display and saves a screenshot of the screen (taken by
# the window system, as a user would see it) and the window's own picture.
#   scripts/display-harness.sh [build dir] [output dir] [--software]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
out="${2:-$build/test-output/harness}"
shift $(( $# > 2 ? 2 : $# )) || true
mode="hardware"
[[ "${1:-}" == "--software" ]] && mode="software"
mkdir -p "$out"
harness="$build/orvane_display_harness"
[[ -x "$harness" ]] || { echo "build orvane_display_harness first" >&2; exit 1; }

xvfb-run -a -s "-screen 0 1000x520x24" bash -c '
    "$0" --seconds 6 ${1:+--software} --snapshot "$2/harness-window-$3.png" &
    pid=$!
    sleep 5
    xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$2/harness-screen-$3.png"
    wait $pid
' "$harness" "$([[ $mode == software ]] && echo 1 || true)" "$out" "$mode"
echo "saved $out/harness-screen-$mode.png and $out/harness-window-$mode.png"
