#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Measures the real program under Xvfb beside references built in bench/: an empty Qt window of
# the game's size, the same window showing one label in the game's font (any text at all costs
# the font configuration), and one running the game's four timers. Printed with the ratios, from
# the same run:
# - the time from starting the process to the X server mapping its window, and to the first
#   drawing into it, the first frame (bench/map_time), starts alternated between the three,
#   medians of several;
# - the resident memory while a level runs, and of each reference once shown, alternated, median;
# - the CPU that a level with nothing moving costs, game and X server, beside the window running
#   the game's timers (one of them changing a label each second) on an X server of its own over
#   the same seconds (every thread's run time from /proc, in nanoseconds).
# The programs run pinned to one core and the X server to another (GRIMSTOL_MEASURE_CORES,
# "program-core x-core", the last two by default); measure on an idle machine.
#   scripts/measure.sh [build-dir] [starts] [idle-seconds]
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
starts="${2:-15}"
idle_seconds="${3:-20}"
program="$build/grimstol"
empty="$build/bench/empty_window"
label="$build/bench/label_window"
map_time="$build/bench/map_time"
for tool in "$program" "$empty" "$label" "$map_time"; do
    [ -x "$tool" ] || { echo "no $tool: build with -DGRIMSTOL_BENCHMARKS=ON first (./test --quick)" >&2; exit 1; }
done
last=$(( $(nproc) - 1 ))
read -r core xcore <<<"${GRIMSTOL_MEASURE_CORES:-$last $(( last > 0 ? last - 1 : 0 ))}"

pids=()
scratch="$(mktemp -d)"
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$scratch"' EXIT
# Starts an X server on a display it picks itself and names (no lock files to race for): sets
# $display and $xvfb.
start_xvfb() {
    local named="$scratch/display.$RANDOM"
    taskset -c "$xcore" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$named" >"$scratch/xvfb.log" 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    for _ in $(seq 100); do [ -s "$named" ] && break; sleep 0.05; done
    [ -s "$named" ] || { echo "Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2; exit 1; }
    display=":$(head -n1 "$named")"
}
start_xvfb
game_xvfb=$xvfb
export DISPLAY="$display"
cd "$root/assets"  # the game reads its tile pictures from here

# Starts one of the three and waits for its first frame: sets $started (ms to the mapped window),
# $painted (ms to the first frame) and $pid.
start() {
    local out status=0
    out="$(taskset -c "$core" "$map_time" "$@")" || status=$?
    read -r started painted pid <<<"$out"
    # A window that draws nothing is left running: ended on the way out.
    [ -n "$pid" ] && pids+=("$pid")
    [ "$status" = 0 ] || { echo "$* showed no first frame" >&2; exit 1; }
}
# Ends it and waits until it is gone, so that it costs the next start nothing.
stop() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.01; done
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# print_medians UNIT VALUES: the median of each of the three (VALUES, an array by index of lists
# of numbers), the game's first, with its ratios to the others'.
print_medians() {
    local unit="$1" i m=()
    local -n values="$2"
    for i in 0 1 2; do
        # shellcheck disable=SC2086
        m[i]="$(median ${values[$i]})"
    done
    echo "  game ${m[0]} $unit; empty window ${m[1]} $unit (ratio $(ratio "${m[0]}" "${m[1]}")); window with a label ${m[2]} $unit (ratio $(ratio "${m[0]}" "${m[2]}"))"
}
rss_mb() { awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

commands=("$program" "$empty" "$label")
declare -A times frames
for round in $(seq "$starts"); do
    for k in 0 1 2; do
        i=$(( (round + k) % 3 ))  # each goes first in turn
        start "${commands[$i]}"
        times[$i]+="$started "
        frames[$i]+="$painted "
        stop "$pid"
    done
done
echo "start of the process to the mapped window, medians of $starts starts each, alternated:"
print_medians ms times
echo "start of the process to the first frame drawn, the same starts:"
print_medians ms frames

# A level of the game, played a few steps; sets $game and $wid.
start_level() {
    start "$program"
    game=$pid
    wid="$(timeout 20 xdotool search --sync --name '^Form1$' | head -n1)"
    [ -n "$wid" ] || { echo "the window was not found" >&2; exit 1; }
    xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
    xdotool key Return
    for key in Right Right Down Left Up Right; do sleep 0.3; xdotool key "$key"; done
    sleep 1
}
declare -A memory
for round in 1 2 3; do
    for k in 0 1 2; do
        i=$(( (round + k) % 3 ))
        if [ "$i" = 0 ]; then
            start_level
        else
            start "${commands[$i]}"
            sleep 1
        fi
        memory[$i]+="$(rss_mb "$pid") "
        stop "$pid"
    done
done
echo "resident memory, medians of 3 (the game while a level runs):"
print_medians MB memory

# Idle: the level goes on with nothing moving. Its clock is topped up with the refill button
# ("жулить" in the submenu) so that it outlasts the measurement.
start_level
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
timers_xvfb=$xvfb
DISPLAY="$display" start "$label" --timers
timers_pid=$pid
sleep 1

# Nanoseconds every thread of a process has run (the scheduler's own count, not clock ticks).
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%d", t }'; }
set -- "$game" "$game_xvfb" "$timers_pid" "$timers_xvfb"
before=()
for p in "$@"; do before+=("$(run_ns "$p")"); done
t0=$(date +%s%N)
sleep "$idle_seconds"
t1=$(date +%s%N)
after=()
for p in "$@"; do after+=("$(run_ns "$p")"); done
[ "$(windows)" -le "$open_before" ] || echo "a box is open over the game: what follows is not idle" >&2
used() { echo $(( ${after[$1]} - ${before[$1]} )); }
percent() { awk -v t="$1" -v ns="$(( t1 - t0 ))" 'BEGIN { printf "%.3f %%", 100 * t / ns }'; }
game_ns=$(( $(used 0) + $(used 1) )) timers_ns=$(( $(used 2) + $(used 3) ))
echo "CPU over ${idle_seconds} s of a level with nothing moving, of one core:"
echo "  game $(percent "$(used 0)"), its X server $(percent "$(used 1)"); together $(percent "$game_ns")"
echo "  the game's four timers in a window $(percent "$(used 2)"), its X server $(percent "$(used 3)"); together $(percent "$timers_ns") (ratio $(ratio "$game_ns" "$timers_ns"))"
