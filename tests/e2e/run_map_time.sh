#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The start-up timer that scripts/measure.sh reads, on the real program: one line of the time to
# the mapped window, the time to the first frame (not before the map) and, last, the id of the
# program, which is left running with its window drawn by then. A program that ends without a
# window makes it fail at once rather than wait for one.
#   run_map_time.sh MAP_TIME GRIMSTOL ASSETDIR
# Exits 77 (skipped) without Xvfb or the X tools.
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
needs Xvfb xdotool import identify
MAP_TIME="$(readlink -f "$1")" GAME="$(readlink -f "$2")" ASSETS="$(readlink -f "$3")"

start_xvfb
copy_tiles "$ASSETS"
out="$(cd "$WORK/tiles" && without_caller_qt "$MAP_TIME" "$GAME")" || fail "no times for the game: '$out'"
read -r mapped painted pid rest <<<"$out"
[ -n "$pid" ] && GAME_PID="$pid"  # ended on the way out
number='^[0-9]+\.[0-9]+$'
[[ "$mapped" =~ $number && "$painted" =~ $number && "$pid" =~ ^[0-9]+$ && -z "$rest" ]] ||
    fail "not 'mapped-ms painted-ms pid': '$out'"
awk -v m="$mapped" -v p="$painted" 'BEGIN { exit !(m > 0 && p >= m) }' || fail "the first frame before the map: '$out'"
[ "$(readlink "/proc/$pid/exe")" = "$GAME" ] || fail "$pid is not the game's id: $(readlink "/proc/$pid/exe")"

# What was drawn is on the screen: the window is not the empty black of the server's screen.
WID="$(xdotool search --onlyvisible --pid "$pid" --name '^Form1$' | head -n1)"
[ -n "$WID" ] || fail "the game's window is not shown"
import -window "$WID" "$WORK/first.png" || fail "no picture of the window"
colours="$(identify -format %k "$WORK/first.png")"
[ "$colours" -gt 1 ] || fail "the window holds one colour after its first frame"

# A program without a window.
if "$MAP_TIME" false >"$WORK/out" 2>"$WORK/err"; then fail "succeeded on a program that ended without a window"; fi
[ ! -s "$WORK/out" ] || fail "printed times for a program that ended without a window: $(cat "$WORK/out")"
grep -q 'ended before it showed a window' "$WORK/err" || fail "unexpected message: $(cat "$WORK/err")"
echo "e2e: the game's window mapped at $mapped ms, its first frame at $painted ms; a program without a window fails"
