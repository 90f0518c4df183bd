#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The real program under a window manager (openbox): the window's outer rectangle, frame
# included, is 996 x 635 at (25, 50) and the board fits inside it; the question box is centred
# on the screen, frame included; "Выход" ends the program with status 0.
#   run_window_manager.sh GRIMSTOL ASSETDIR
# Exits 77 (skipped) without Xvfb, openbox or the X tools.
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
needs Xvfb openbox xdotool xwininfo xprop
GAME="$(readlink -f "$1")" ASSETS="$(readlink -f "$2")"

start_xvfb
openbox >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start: $(cat "$WORK/openbox.log")"

mkdir "$WORK/tiles"
cp "$ASSETS"/*.bmp "$WORK/tiles/" || fail "no tile pictures in $ASSETS"
start_game "$GAME" "$WORK/tiles"
WID="$(timeout 20 xdotool search --sync --name '^Form1$' | head -n1)"
[ -n "$WID" ] || fail "the window did not appear"

# The frame comes after the window is mapped; the program applies its rectangle again then.
RECT=""
for _ in $(seq 100); do
    RECT="$(outer_rect "$WID")"
    [ "$RECT" = "25 50 996 635" ] && break
    sleep 0.1
done
[ "$RECT" = "25 50 996 635" ] || fail "the outer rectangle is $RECT (left top width height), not 25 50 996 635; frame $(xprop -id "$WID" _NET_FRAME_EXTENTS)"
read -r _ _ CLIENT_W CLIENT_H < <(xwininfo -id "$WID" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print 0, 0, w, h }')
[ "$CLIENT_W" -ge 980 ] && [ "$CLIENT_H" -ge 600 ] || fail "the client area ${CLIENT_W}x$CLIENT_H does not hold the board"

# Enter starts a level, Enter again asks whether to give up.
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key Return
sleep 0.3
xdotool key Return
BOX="$(timeout 10 xdotool search --sync --name '^Вы в тупике\?$' | head -n1)"
[ -n "$BOX" ] || fail "no question box after the second Enter"
BOX_RECT=""
for _ in $(seq 30); do
    BOX_RECT="$(outer_rect "$BOX")"
    centred "$BOX" 3 && break
    BOX_RECT=""
    sleep 0.1
done
[ -n "$BOX_RECT" ] || fail "the question box $(outer_rect "$BOX") is not centred on the 1280 x 1024 screen"
xdotool windowactivate --sync "$BOX" 2>/dev/null
xdotool key Escape
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Вы в тупике\?$' >/dev/null 2>&1 || break
    sleep 0.1
done

# "Выход" is the menu's first item.
read -r LEFT TOP _ _ <<<"$RECT"
open_menu $((LEFT + 400)) $((TOP + 300)) "under openbox"
xdotool key Down Return
expect_ended_well
echo "e2e: under openbox the window is $RECT with its frame, the question box $BOX_RECT is centred, Выход ended with status 0"
