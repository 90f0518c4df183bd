#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The real program in a real X server: start it, see the welcome picture and the window's icon,
# press Enter, see the board, move the player, open the menu with a right click and leave
# through "Выход", which must end the process with status 0.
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

mkdir "$WORK/tiles"
cp "$ASSETS"/*.bmp "$WORK/tiles/" || fail "no tile pictures in $ASSETS"
[ -n "$START_IN" ] || START_IN="$WORK/tiles"
# Arguments are ignored by the game.
start_game "$GAME" "$START_IN" --ignored -platform nonsense

WID="$(timeout 20 xdotool search --sync --name '^Form1$' | head -n1)"
[ -n "$WID" ] || fail "the window did not appear"
eval "$(xdotool getwindowgeometry --shell "$WID")"  # X, Y of the client area
BOARD_X=$((X + 80)) BOARD_Y=$Y

# Waits until the board on the screen is whole and differs from $1.
wait_board() {
    local before="$1" now=""
    for _ in $(seq 60); do
        if now="$(board)" && whole "$now" && [ "$now" != "$before" ]; then
            echo "$now"
            return 0
        fi
        sleep 0.1
    done
    echo "$now"
    return 1
}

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

# The player's cell and a free neighbour (moves wrap at the edges).
read -r PROW PCOL < <(awk '{ c = index($0, "P"); if (c) print NR - 1, c - 1 }' <<<"$FIRST")
cell() { awk -v r="$1" -v c="$2" 'NR == r + 1 { print substr($0, c + 1, 1) }' <<<"$FIRST"; }
KEY="" TROW="" TCOL=""
for move in "Right 0 1" "Left 0 -1" "Down 1 0" "Up -1 0"; do
    read -r name dr dc <<<"$move"
    r=$(( (PROW + dr + 20) % 20 )) c=$(( (PCOL + dc + 30) % 30 ))
    case "$(cell $r $c)" in
        '.'|'#'|'*') KEY=$name TROW=$r TCOL=$c; break ;;
    esac
done
[ -n "$KEY" ] || fail "the player is walled in:
$FIRST"
xdotool key "$KEY"
MOVED=""
for _ in $(seq 30); do
    MOVED="$(board)"
    [ "$(awk -v r="$TROW" -v c="$TCOL" 'NR == r + 1 { print substr($0, c + 1, 1) }' <<<"$MOVED")" = P ] && break
    MOVED=""
    sleep 0.1
done
[ -n "$MOVED" ] || fail "$KEY did not move the player from ($PROW, $PCOL) to ($TROW, $TCOL)"
[ -n "$SHOT_OUT" ] && import -window "$WID" "$SHOT_OUT"

# Right click over the board opens the menu: a second window of the program.
open_menu $((BOARD_X + 300)) $((BOARD_Y + 200))
# "Выход" is the first item.
xdotool key Down Return

expect_ended_well
echo "e2e: icon and welcome picture shown, Enter drew the board, $KEY moved the player, Выход ended the program with status 0"
