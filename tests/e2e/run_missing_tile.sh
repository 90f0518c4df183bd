#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# A tile picture deleted during play: its error box comes once, centred on the screen, and once
# it is answered the window takes input again although every frame still fails. Put back, the
# board is drawn whole; deleted again, it is reported again; "Выход" from the menu then ends the
# program with status 0.
#   run_missing_tile.sh GRIMSTOL BOARDSHOT ASSETDIR
# Exits 77 (skipped) without Xvfb or the X tools.
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
needs Xvfb xdotool xwininfo xprop import
GAME="$(readlink -f "$1")" BOARDSHOT="$(readlink -f "$2")" ASSETS="$(readlink -f "$3")"

start_xvfb
copy_tiles "$ASSETS" && mkdir "$WORK/aside"
start_game "$GAME" "$WORK/tiles"
WID="$(timeout 20 xdotool search --sync --name '^Form1$' | head -n1)"
[ -n "$WID" ] || fail "the window did not appear"
eval "$(xdotool getwindowgeometry --shell "$WID")"
BOARD_X=$((X + 80)) BOARD_Y=$Y

whole_board() {
    local now=""
    for _ in $(seq 60); do
        now="$(board)" && whole "$now" && return 0
        sleep 0.1
    done
    echo "$now" >&2
    return 1
}
# The error boxes are titled with the program's name.
error_boxes() { xdotool search --onlyvisible --name '^grimstol$' 2>/dev/null; }
wait_error_box() {
    local box=""
    for _ in $(seq 100); do
        box="$(error_boxes | head -n1)"
        [ -n "$box" ] && break
        sleep 0.05
    done
    echo "$box"
}
answer() {
    xdotool windowfocus --sync "$1" 2>/dev/null
    xdotool key Return
    for _ in $(seq 100); do
        [ -z "$(error_boxes)" ] && return 0
        sleep 0.05
    done
    return 1
}

xdotool windowfocus --sync "$WID"
xdotool key Return
whole_board || fail "no whole board after Enter"

# Earth lies on every board.
mv "$WORK/tiles/B2.bmp" "$WORK/aside/"
BOX="$(wait_error_box)"
[ -n "$BOX" ] || fail "no error box for the missing B2.bmp"
centred "$BOX" 3 || fail "the error box $(outer_rect "$BOX") is not centred on the 1280 x 1024 screen"
answer "$BOX" || fail "the error box did not close on Enter"
# Frames go on failing every 50 ms; no box comes back over them.
sleep 1.5
[ -z "$(error_boxes)" ] || { for w in $(error_boxes); do xwininfo -id "$w" | head -3; done; fail "the same error was shown again after its box was answered"; }
# The window answers the menu meanwhile: open it and close it again.
open_menu $((BOARD_X + 300)) $((BOARD_Y + 200)) "while the file was missing"
xdotool key Escape
sleep 0.3

mv "$WORK/aside/B2.bmp" "$WORK/tiles/"
whole_board || fail "the board is not drawn whole once B2.bmp is back"

mv "$WORK/tiles/B2.bmp" "$WORK/aside/"
BOX="$(wait_error_box)"
[ -n "$BOX" ] || fail "B2.bmp missing again was not reported again"
answer "$BOX" || fail "the second error box did not close on Enter"
sleep 0.5
[ -z "$(error_boxes)" ] || fail "the error came back after its second box was answered"

# "Выход", the menu's first item, with the file still missing.
open_menu $((BOARD_X + 300)) $((BOARD_Y + 200)) "with the file still missing"
xdotool key Down Return
expect_ended_well
echo "e2e: B2.bmp missing was shown once per loss, the menu answered meanwhile, the board came back whole, Выход ended with status 0"
