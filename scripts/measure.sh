#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Measures the real program under Xvfb: the time from starting the process to its window being
# shown (median of several starts), and the resident memory while a level runs.
#   scripts/measure.sh [build-dir] [starts]
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
starts="${2:-15}"
program="$build/grimstol"
[ -x "$program" ] || { echo "no $program: build first (./test --quick)" >&2; exit 1; }

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=""
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; kill "$xvfb" 2>/dev/null; wait 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

now_ns() { date +%s%N; }
shown() { xwininfo -name Form1 2>/dev/null | grep -q 'IsViewable'; }

cd "$root/assets"
times=()
for _ in $(seq "$starts"); do
    start=$(now_ns)
    "$program" >/dev/null 2>&1 &
    game=$!
    until shown; do kill -0 "$game" 2>/dev/null || { echo "the program ended before showing its window" >&2; exit 1; }; sleep 0.002; done
    end=$(now_ns)
    times+=($(( (end - start) / 1000000 )))
    kill "$game"; wait "$game" 2>/dev/null || true; game=""
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start-up to the shown window: median ${sorted[$(( starts / 2 ))]} ms, best ${sorted[0]} ms, worst ${sorted[$(( starts - 1 ))]} ms ($starts starts)"

"$program" >/dev/null 2>&1 &
game=$!
until shown; do sleep 0.01; done
xdotool search --sync --name '^Form1$' windowfocus --sync >/dev/null 2>&1 || true
xdotool key Return
for key in Right Right Down Left Up Right; do sleep 0.5; xdotool key "$key"; done
sleep 2
echo "resident memory while a level runs: $(awk '/VmRSS/ {print $2 / 1024 " MB"}' "/proc/$game/status") (peak $(awk '/VmHWM/ {print $2 / 1024 " MB"}' "/proc/$game/status"))"
