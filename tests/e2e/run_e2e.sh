#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The real program in a real X server: start it, see the welcome picture and the window's icon,
# press Enter, see the board, move the player, press Enter again and answer the question box
# with Escape, open the menu with a right click and leave through "Выход", which must end the
# process with status 0, having written nothing on standard error.
#   run_e2e.sh GRIMSTOL BOARDSHOT ASSETDIR [--shot FILE] [--start-in DIR]
# ASSETDIR holds the tile pictures the board is recognised by. The program starts in a copy of
# them, or in DIR (a launcher finds its pictures itself). Exits 77 (skipped) without an X server.
set -u
GAME="$(readlink -f "$1")" BOARDSHOT="$(readlink -f "$2")" ASSETS="$(readlink -f "$3")"
shift 3
SHOT_OUT="" START_IN=""
while [ $# -gt 0 ]; do
    case "$1" in
        --shot) SHOT_OUT="$2"; shift 2 ;;
        --start-in) START_IN="$(readlink -f "$2")"; shift 2 ;;
        *) echo "e2e: unknown argument $1" >&2; exit 2 ;;
    esac
done

HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
needs Xvfb xdotool xdpyinfo xprop import convert compare
start_xvfb
xdpyinfo >/dev/null 2>&1 || fail "cannot reach $DISPLAY"

copy_tiles "$ASSETS"
[ -n "$START_IN" ] || START_IN="$WORK/tiles"
# A runtime folder of its own, as a desktop session gives one: the whole round then writes nothing
# on standard error.
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"
# Arguments are ignored by the game.
start_game "$GAME" "$START_IN" --ignored -platform nonsense 2>"$WORK/game.err"

WID="$(timeout 20 xdotool search --sync --name '^Form1$' | head -n1)"
[ -n "$WID" ] || fail "the window did not appear"
eval "$(xdotool getwindowgeometry --shell "$WID")"  # X, Y of the client area
BOARD_X=$((X + 80)) BOARD_Y=$Y

# The task bar and the window switcher show the window's own icon, given once the window is
# first painted.
has_icon() { grep -q 'Icon (16 x 16)' <<<"$ICON" && grep -q 'Icon (48 x 48)' <<<"$ICON"; }
for _ in $(seq 50); do
    ICON="$(xprop -id "$WID" _NET_WM_ICON 2>&1)"
    has_icon && break
    sleep 0.1
done
has_icon || fail "the window has no icon of 16 and 48 pixels: $(head -n 2 <<<"$ICON")"

xdotool windowfocus --sync "$WID"
BEFORE="$(board)" || fail "cannot read the board's rectangle"
[ "$(grep -c '^?\{30\}$' <<<"$BEFORE")" -eq 20 ] || fail "a board is drawn before the first level:
$BEFORE"
# Before the first level the board's rectangle shows the welcome picture, pixel for pixel
# (its stored record is "TBitmap", a byte count, then the BMP file).
tail -c +13 "$HERE/../../assets/welcome.picture" >"$WORK/welcome.bmp"
convert "$WORK/shot.png" -crop "900x600+$BOARD_X+$BOARD_Y" +repage "$WORK/board.png" || fail "cannot crop the screenshot"
DIFFERENT="$(compare -metric AE "$WORK/welcome.bmp" "$WORK/board.png" null: 2>&1)"
[ "$DIFFERENT" = 0 ] || fail "the welcome picture is not shown before the first level ($DIFFERENT pixels differ)"
xdotool key Return
FIRST="$(wait_board "$BEFORE")" || fail "no board after Enter:
$FIRST"
[ "$(grep -o P <<<"$FIRST" | wc -l)" -eq 1 ] || fail "not one player on the board:
$FIRST"

read -r PROW PCOL < <(awk '{ c = index($0, "P"); if (c) print NR - 1, c - 1 }' <<<"$FIRST")
MOVE="$(free_move "$FIRST")" || exit 1
read -r KEY TROW TCOL <<<"$MOVE"
xdotool key "$KEY"
wait_player "$TROW" "$TCOL" || fail "$KEY did not move the player from ($PROW, $PCOL) to ($TROW, $TCOL)"
[ -n "$SHOT_OUT" ] && import -window "$WID" "$SHOT_OUT"

# Enter during a level asks whether to give up; Escape answers Cancel and the level goes on.
# The box is the program's second visible window (found by process: xdotool cannot match its
# Cyrillic title under the POSIX locale).
other_windows() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | grep -vx "$WID"; }
xdotool key Return
BOX=""
for _ in $(seq 100); do
    BOX="$(other_windows | head -n1)"
    [ -n "$BOX" ] && break
    sleep 0.1
done
[ -n "$BOX" ] || fail "no question box after Enter during the level"
TITLE="$(LC_ALL=C.UTF-8 xprop -id "$BOX" -notype _NET_WM_NAME)"
[ "$TITLE" = '_NET_WM_NAME = "Вы в тупике?"' ] || fail "not the question box after Enter: $TITLE"
xdotool windowfocus --sync "$BOX" 2>/dev/null
xdotool key Escape
for _ in $(seq 50); do
    [ -z "$(other_windows)" ] && break
    sleep 0.1
done
[ -z "$(other_windows)" ] || fail "the question box did not close on Escape"

# Right click over the board opens the menu: a second window of the program.
open_menu $((BOARD_X + 300)) $((BOARD_Y + 200))
# "Выход" is the first item.
xdotool key Down Return

expect_ended_well
[ ! -s "$WORK/game.err" ] || fail "the program wrote on standard error:
$(cat "$WORK/game.err")"
echo "e2e: icon and welcome picture shown, Enter drew the board, $KEY moved the player, the question box closed on Escape, Выход ended the program with status 0"
