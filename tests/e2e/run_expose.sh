#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The board stays on the screen only until the window repaints it, an expose included: under a
# window manager (openbox) a level is played, then lost, and while the loss box is open (no frame
# runs) another window is mapped over the board and taken away again. Where it stood the window's
# colour shows, and the rest of the board is still there; once the box is answered the welcome
# picture covers the board.
#   run_expose.sh GRIMSTOL BOARDSHOT ASSETDIR [SHOTDIR]
# SHOTDIR, when given, keeps the screenshots. Exits 77 (skipped) without Xvfb, openbox or the X
# tools.
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
. "$HERE/frame_checks.sh"
needs Xvfb openbox xdotool xwininfo xprop xmessage import convert
GAME="$(readlink -f "$1")" BOARDSHOT="$(readlink -f "$2")" ASSETS="$(readlink -f "$3")" SHOTS="${4:-}"

start_xvfb
start_window_manager openbox

copy_tiles "$ASSETS"
start_game "$GAME" "$WORK/tiles" 2>"$WORK/game.err"
WID="$(timeout 20 xdotool search --sync --name '^Form1$' | head -n1)"
[ -n "$WID" ] || fail "the window did not appear"
for _ in $(seq 100); do
    [ "$(outer_rect "$WID")" = "25 50 996 635" ] && break
    sleep 0.1
done
INFO="$(xwininfo -id "$WID")"
BOARD_X=$(($(awk '/Absolute upper-left X/ { print $4 }' <<<"$INFO") + 80))
BOARD_Y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$INFO")
keep() { [ -z "$SHOTS" ] || cp "$WORK/shot.png" "$SHOTS/$1.png"; }

xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key Return
BEFORE="$(wait_board "")" || fail "no whole board after Enter:
$BEFORE"
# Given up: the loss box opens over the board, and no frame runs while it is open.
xdotool key Return
timeout 10 xdotool search --sync --onlyvisible --name '^Вы в тупике\?$' >/dev/null || fail "no question box after Enter"
sleep 0.3
xdotool key Return
LOSS="$(timeout 10 xdotool search --sync --onlyvisible --name '^grimstol$' | head -n1)"
[ -n "$LOSS" ] || fail "no loss box after giving up"
sleep 0.3
STOPPED="$(board)"
keep stopped
# Rows 1 to 5, columns 2 to 8 lie clear of the box in the middle of the screen.
for row in 1 5; do
    for col in 2 8; do
        [ "$(cell "$STOPPED" $row $col)" != '?' ] || fail "the stopped board is not shown at ($row, $col):
$STOPPED"
    done
done

# A window over cells (1, 2) to (5, 8), mapped and taken away again.
COVER_X=$((BOARD_X + 2 * 30)) COVER_Y=$((BOARD_Y + 30))
xmessage -title grimstolcover -geometry "210x150+$COVER_X+$COVER_Y" cover >/dev/null 2>&1 &
COVER_PID=$!
COVER="$(timeout 10 xdotool search --sync --onlyvisible --name '^grimstolcover$' | head -n1)"
[ -n "$COVER" ] || fail "the covering window did not appear"
sleep 0.3
screenshot "$WORK/shot.png" && keep covered
kill "$COVER_PID"
wait "$COVER_PID" 2>/dev/null
EXPOSED=""
for _ in $(seq 50); do
    EXPOSED="$(board)"
    [ "$(cell "$EXPOSED" 3 5)" = '?' ] && break
    sleep 0.1
done
keep exposed
# The window's colour where the other window stood, clear of its frame; the board elsewhere.
colour="$(convert "$WORK/shot.png" -format '%[pixel:p{'$((COVER_X + 90)),$((COVER_Y + 70))'}]' info:)"
case "$colour" in
    'srgb(240,240,240)' | 'rgb(240,240,240)') ;;
    *) fail "after the expose the board shows $colour, not the window's colour, where the other window stood:
$EXPOSED" ;;
esac
for at in "0 0" "10 20" "19 29" "7 2" "0 15"; do
    read -r row col <<<"$at"
    [ "$(cell "$EXPOSED" "$row" "$col")" = "$(cell "$STOPPED" "$row" "$col")" ] \
        || fail "the expose took away the cell ($row, $col) it did not cover:
$EXPOSED"
done

# Answered, the welcome picture covers the board.
xdotool windowactivate --sync "$LOSS" 2>/dev/null
xdotool key Return
window_gone '^grimstol$'
WELCOME=""
for _ in $(seq 50); do
    WELCOME="$(board)"
    [ "$(grep -o '[^?]' <<<"$WELCOME" | wc -l)" -eq 0 ] && break
    sleep 0.1
done
keep welcome
[ "$(grep -o '[^?]' <<<"$WELCOME" | wc -l)" -eq 0 ] || fail "the welcome picture does not cover the board:
$WELCOME"
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""
echo "e2e: under openbox a window mapped over the stopped board and taken away left the window's colour where it stood and the rest of the board; the welcome picture then covered the board"
