#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Started with standard output and error a pipe whose reader has gone (a launcher that stopped
# reading its log), and XDG_RUNTIME_DIR unset so that Qt writes a line at once: the window comes,
# Enter draws the board, a move works, and "Выход" ends the program with status 0.
#   run_broken_pipe.sh GRIMSTOL BOARDSHOT ASSETDIR
# Exits 77 (skipped) without Xvfb or the X tools.
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
needs Xvfb xdotool import
GAME="$(readlink -f "$1")" BOARDSHOT="$(readlink -f "$2")" ASSETS="$(readlink -f "$3")"

start_xvfb
copy_tiles "$ASSETS"

# The pipe's only reader ends before the game starts.
exec 7> >(exec true)
READER=$!
for _ in $(seq 100); do
    kill -0 "$READER" 2>/dev/null || break
    sleep 0.02
done
kill -0 "$READER" 2>/dev/null && fail "the pipe's reader did not end"
(cd "$WORK/tiles" && without_caller_qt -u XDG_RUNTIME_DIR "$GAME") >&7 2>&7 </dev/null &
GAME_PID=$!
exec 7>&-

WID="$(timeout 20 xdotool search --sync --all --pid "$GAME_PID" --name '^Form1$' | head -n1)"
[ -n "$WID" ] || fail "the window did not appear (the program is $(kill -0 "$GAME_PID" 2>/dev/null && echo running || echo gone))"
eval "$(xdotool getwindowgeometry --shell "$WID")"
BOARD_X=$((X + 80)) BOARD_Y=$Y
xdotool windowfocus --sync "$WID"
BEFORE="$(board)" || fail "cannot read the board's rectangle"
xdotool key Return
FIRST="$(wait_board "$BEFORE")" || fail "no board after Enter:
$FIRST"
MOVE="$(free_move "$FIRST")" || exit 1
read -r KEY TROW TCOL <<<"$MOVE"
xdotool key "$KEY"
wait_player "$TROW" "$TCOL" || fail "$KEY did not move the player to ($TROW, $TCOL)"

open_menu $((BOARD_X + 300)) $((BOARD_Y + 200))
xdotool key Down Return
expect_ended_well
echo "e2e: with its output a pipe nobody reads, the window came, $KEY moved the player and Выход ended the program with status 0"
