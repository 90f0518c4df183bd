#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Measures the real program under Xvfb: the time from starting the process to its window being
# shown (median of several starts), the resident memory while a level runs, and the CPU that a
# level with nothing moving costs, game and X server, beside an empty Qt window on an X server of
# its own over the same seconds (utime + stime from /proc).
#   scripts/measure.sh [build-dir] [starts] [idle-seconds]
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
starts="${2:-15}"
idle_seconds="${3:-20}"
program="$build/grimstol"
empty="$build/bench/empty_window"
[ -x "$program" ] || { echo "no $program: build first (./test --quick)" >&2; exit 1; }

pids=()
scratch="$(mktemp -d)"
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$scratch"' EXIT
# Starts an X server on a display it picks itself and names (no lock files to race for): sets
# $display and $xvfb.
start_xvfb() {
    local named="$scratch/display.$RANDOM"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$named" >"$scratch/xvfb.log" 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    for _ in $(seq 100); do [ -s "$named" ] && break; sleep 0.05; done
    [ -s "$named" ] || { echo "Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2; exit 1; }
    display=":$(head -n1 "$named")"
}
start_xvfb
game_xvfb=$xvfb
game=""
export DISPLAY="$display"

now_ns() { date +%s%N; }
shown() { xwininfo -name Form1 2>/dev/null | grep -q 'IsViewable'; }
# Waits for $game's window, as long as the game runs and for 20 s at most.
wait_shown() {
    local deadline=$(( $(now_ns) + 20000000000 ))
    until shown; do
        kill -0 "$game" 2>/dev/null || { echo "the program ended before showing its window" >&2; exit 1; }
        [ "$(now_ns)" -lt "$deadline" ] || { echo "the program showed no window in 20 s" >&2; exit 1; }
        sleep 0.002
    done
}

cd "$root/assets"
times=()
for _ in $(seq "$starts"); do
    start=$(now_ns)
    "$program" >/dev/null 2>&1 &
    game=$!
    pids+=("$game")
    wait_shown
    end=$(now_ns)
    times+=($(( (end - start) / 1000000 )))
    kill "$game"; wait "$game" 2>/dev/null || true; game=""
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start-up to the shown window: median ${sorted[$(( starts / 2 ))]} ms, best ${sorted[0]} ms, worst ${sorted[$(( starts - 1 ))]} ms ($starts starts)"

"$program" >/dev/null 2>&1 &
game=$!
pids+=("$game")
wait_shown
wid="$(timeout 20 xdotool search --sync --name '^Form1$' | head -n1)"
[ -n "$wid" ] || { echo "the window was not found" >&2; exit 1; }
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
xdotool key Return
for key in Right Right Down Left Up Right; do sleep 0.5; xdotool key "$key"; done
sleep 2
echo "resident memory while a level runs: $(awk '/VmRSS/ {print $2 / 1024 " MB"}' "/proc/$game/status") (peak $(awk '/VmHWM/ {print $2 / 1024 " MB"}' "/proc/$game/status"))"

# Idle: the level goes on with nothing moving. Its clock is topped up with the refill button
# ("жулить" in the submenu) so that it outlasts the measurement.
if [ ! -x "$empty" ]; then
    echo "no $empty: idle CPU not measured (configure with -DGRIMSTOL_BENCHMARKS=ON)" >&2
    exit 0
fi
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y of the client area
windows() { xdotool search --onlyvisible --pid "$game" 2>/dev/null | wc -l; }
open_before="$(windows)"
xdotool mousemove --sync $((X + 380)) $((Y + 300)) click 3
for _ in $(seq 50); do [ "$(windows)" -gt "$open_before" ] && break; sleep 0.1; done
xdotool key Down Down Down Right Down Down Down Return
sleep 0.3
for _ in 1 2 3; do xdotool mousemove --sync $((X + 12)) $((Y + 380)) click 1; sleep 0.1; done
xdotool mousemove --sync $((X + 990)) $((Y + 700))  # off the window
board_shot() { import -window root -crop "900x600+$((X + 80))+$Y" rgb:- 2>/dev/null | md5sum; }
still=""
for _ in $(seq 30); do
    a="$(board_shot)"; sleep 1; b="$(board_shot)"
    [ "$a" = "$b" ] && { still=1; break; }
done
[ -n "$still" ] || echo "the board did not come to rest: what follows is not idle" >&2

start_xvfb
empty_xvfb=$xvfb
DISPLAY="$display" "$empty" >/dev/null 2>&1 &
empty_pid=$!
pids+=("$empty_pid")
DISPLAY="$display" timeout 20 xdotool search --sync --name '^Empty$' >/dev/null \
    || { echo "the empty window did not appear" >&2; exit 1; }
sleep 1

ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }  # utime + stime
hz="$(getconf CLK_TCK)"
set -- "$game" "$game_xvfb" "$empty_pid" "$empty_xvfb"
before=()
for p in "$@"; do before+=("$(ticks "$p")"); done
t0=$(now_ns)
sleep "$idle_seconds"
t1=$(now_ns)
after=()
for p in "$@"; do after+=("$(ticks "$p")"); done
[ "$(windows)" -le "$open_before" ] || echo "a box is open over the game: what follows is not idle" >&2
percent() { awk -v t="$(( ${after[$1]} - ${before[$1]} ))" -v hz="$hz" -v ns="$(( t1 - t0 ))" \
    'BEGIN { printf "%.2f %% (%d ticks)", 100 * t / hz / (ns / 1e9), t }'; }
echo "CPU over ${idle_seconds} s of a level with nothing moving, of one core:"
echo "  game $(percent 0), its X server $(percent 1)"
echo "  empty Qt window $(percent 2), its X server $(percent 3)"
