#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The real program on an X11 desktop that doubles its pixels (Xft.dpi 192, as GNOME and KDE set it
# for X clients, on a 2560 x 2048 screen) under a window manager (openbox, kwin_x11, mutter): in
# logical pixels, half the screen's, the window's outer rectangle is where and as large as on a
# plain screen under the same frame (996 x 635 at (25, 50), grown by what the frame takes past 16 x
# 35), its client area holds the 980 x 600 layout, maximise and restore four times keep the
# rectangle, and the board shows pixel for pixel at 1800 x 1200 screen pixels.
#   run_scaled_frame.sh GRIMSTOL BOARDSHOT ASSETDIR openbox|kwin_x11|mutter
# Exits 77 (skipped) without Xvfb, the window manager or the X tools, or where the window manager
# does not start.
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
. "$HERE/frame_checks.sh"
GAME="$(readlink -f "$1")" BOARDSHOT="$(readlink -f "$2")" ASSETS="$(readlink -f "$3")" WM="$4"
needs Xvfb xdotool xwininfo xprop xrdb wmctrl import "$WM"

# The server keeps its resources when its last client goes: the desktop's settings come first,
# before the window manager and the game read them.
start_xvfb 2560x2048 -noreset
printf 'Xft.dpi: 192\n' >"$WORK/resources"
xrdb -nocpp -merge "$WORK/resources" || fail "xrdb did not take the resources"
start_window_manager "$WM"

copy_tiles "$ASSETS"
start_game "$GAME" "$WORK/tiles" 2>"$WORK/game.err"
WID="$(timeout 20 xdotool search --sync --name '^Form1$' | head -n1)"
[ -n "$WID" ] || fail "the window did not appear under $WM"

# What the rectangle must be under the frame FL FR FT FB (screen pixels), in screen pixels.
wanted() {
    local frame_w=$(($1 + $2)) frame_h=$(($3 + $4))
    echo "50 100 $((1992 > 1960 + frame_w ? 1992 : 1960 + frame_w)) $((1270 > 1200 + frame_h ? 1270 : 1200 + frame_h))"
}
# Qt counts each side of the frame in whole logical pixels: a side of an odd number of screen
# pixels may cost the client area one screen pixel, a whole frame two.
near() { local d=$(($1 - $2)); [ "${d#-}" -le 2 ]; }
client_rect() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}
FRAME="" WANT=""
for _ in $(seq 100); do
    FRAME="$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)"
    read -r LEFT TOP WIDTH HEIGHT < <(outer_rect "$WID")
    read -r CLIENT_X CLIENT_Y CLIENT_W CLIENT_H < <(client_rect "$WID")
    if [ -n "$FRAME" ]; then
        read -r _ _ WANT_W WANT_H < <(wanted $FRAME)
        [ "$LEFT $TOP" = "50 100" ] && near "$WIDTH" "$WANT_W" && near "$HEIGHT" "$WANT_H" \
            && [ "$CLIENT_W" -ge 1960 ] && [ "$CLIENT_H" -ge 1200 ] && break
    fi
    sleep 0.1
done
[ -n "$FRAME" ] || fail "under $WM the window has no frame"
[ "$LEFT $TOP" = "50 100" ] || fail "under $WM at a ratio of 2 the window's outer corner is at ($LEFT, $TOP) screen pixels, not (50, 100); frame $FRAME"
near "$WIDTH" "$WANT_W" && near "$HEIGHT" "$WANT_H" \
    || fail "under $WM at a ratio of 2 the window is ${WIDTH}x$HEIGHT screen pixels with its frame $FRAME, not ${WANT_W}x$WANT_H"
[ "$CLIENT_W" -ge 1960 ] && [ "$CLIENT_H" -ge 1200 ] \
    || fail "under $WM at a ratio of 2 the client area ${CLIENT_W}x$CLIENT_H does not hold the 1960x1200 layout; frame $FRAME"

maximise_cycles "$WID" 4 "under $WM at a ratio of 2"

# The first level's board, every cell a tile doubled pixel for pixel.
BOARD_X=$((CLIENT_X + 160)) BOARD_Y=$CLIENT_Y BOARD_SCALE=2
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key Return
BOARD="$(wait_board "")" || fail "under $WM at a ratio of 2 no whole board shows at ($BOARD_X, $BOARD_Y):
$BOARD"
[ -z "${GRIMSTOL_E2E_SHOT:-}" ] || screenshot "$GRIMSTOL_E2E_SHOT"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended under $WM"
! grep 'qt\.qpa' "$WORK/game.err" || fail "Qt warned about the window system"
echo "e2e: under $WM at a ratio of 2 the window is ${WIDTH}x$HEIGHT at ($LEFT, $TOP) screen pixels with its frame $FRAME, its client ${CLIENT_W}x$CLIENT_H; four maximise cycles kept it; the board showed whole at 1800x1200"
