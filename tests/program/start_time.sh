#!/usr/bin/env bash
# Measures the start time: process start to the lobby taking its first press.
# The autoplay bot logs the frame at which the start area first took a press;
# the program is then timed running exactly that many frames, headless and in
# a window (under xvfb when there is no display), best of five each.
#
#   usage: start_time.sh <kestrun>
set -uo pipefail
kestrun="$1"
# With no display, the whole measurement runs on a virtual one.
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run > /dev/null && [[ -z "${START_TIME_IN_XVFB:-}" ]]; then
    START_TIME_IN_XVFB=1 exec xvfb-run -a bash "$0" "$@"
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ALSOFT_DRIVERS=null

frame=$("$kestrun" --headless --autoplay --stages 1 --frames 200 --data-dir "$scratch/probe" 2>&1 |
    sed -n 's/.*the start area pressed at frame \([0-9]*\).*/\1/p' | head -n 1)
if [[ -z "$frame" ]]; then
    echo "the lobby never took a press"
    exit 1
fi
echo "the lobby takes its first press at frame $frame"

best() {
    local label="$1"
    shift
    local best_ms=""
    for i in 1 2 3 4 5; do
        rm -rf "$scratch/data"
        local t0 t1
        t0=$(date +%s%N)
        "$@" --frames "$frame" --data-dir "$scratch/data" > /dev/null 2>&1
        t1=$(date +%s%N)
        local ms=$(((t1 - t0) / 1000000))
        [[ -z "$best_ms" || $ms -lt $best_ms ]] && best_ms=$ms
    done
    echo "$label: ${best_ms} ms (best of 5, a fresh data folder each time)"
}

best "headless" "$kestrun" --headless
if [[ -n "${DISPLAY:-}" ]]; then
    best "window" "$kestrun"
else
    echo "window: no display and no xvfb-run; not measured"
fi
