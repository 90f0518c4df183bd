#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The real program under an X11 window manager of the desktops (openbox, KDE's kwin_x11, GNOME's
# mutter): the window's outer corner stays at (25, 50) and its client area holds the whole
# 980 x 600 layout, also under a title bar taller than 19 pixels, and keeps its rectangle through
# four maximise and restore cycles by the window manager; the question box is
# centred and belongs to the window, and the window manager does not allow it maximise (nor, under
# mutter, minimise); where it allows minimise, a box minimised comes back, shown and active, once
# the main window is activated; after a click on the main window Escape still answers the box with
# Cancel (the level goes on) and, asked again, Enter with OK (the loss box follows).
#   run_box_frame.sh GRIMSTOL ASSETDIR openbox|kwin_x11|mutter
# Exits 77 (skipped) without Xvfb, the window manager or the X tools, or where the window manager
# does not start.
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
. "$HERE/frame_checks.sh"
GAME="$(readlink -f "$1")" ASSETS="$(readlink -f "$2")" WM="$3"
needs Xvfb xdotool xwininfo xprop wmctrl "$WM"

start_xvfb
start_window_manager "$WM"

copy_tiles "$ASSETS"
start_game "$GAME" "$WORK/tiles" 2>"$WORK/game.err"
WID="$(timeout 20 xdotool search --sync --name '^Form1$' | head -n1)"
[ -n "$WID" ] || fail "the window did not appear under $WM"

client_size() { xwininfo -id "$1" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }'; }
# The frame comes after the window is mapped; the window is placed again by it.
for _ in $(seq 100); do
    read -r LEFT TOP WIDTH HEIGHT < <(outer_rect "$WID")
    read -r CLIENT_W CLIENT_H < <(client_size "$WID")
    [ "$LEFT $TOP" = "25 50" ] && [ "$CLIENT_W" -ge 980 ] && [ "$CLIENT_H" -ge 600 ] \
        && [ "$WIDTH" -ge 996 ] && [ "$HEIGHT" -ge 635 ] && break
    sleep 0.1
done
FRAME="$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p')"
[ "$LEFT $TOP" = "25 50" ] || fail "under $WM the window's outer corner is at ($LEFT, $TOP), not (25, 50); frame $FRAME"
[ "$CLIENT_W" -ge 980 ] && [ "$CLIENT_H" -ge 600 ] \
    || fail "under $WM the client area ${CLIENT_W}x$CLIENT_H does not hold the 980x600 layout; frame $FRAME"
# Grown by no more than the frame's excess over a frame of 16 x 35.
read -r FL FR FT FB <<<"$(tr -d , <<<"$FRAME")"
WANT_W=$((996 > 980 + FL + FR ? 996 : 980 + FL + FR)) WANT_H=$((635 > 600 + FT + FB ? 635 : 600 + FT + FB))
[ "$WIDTH $HEIGHT" = "$WANT_W $WANT_H" ] || fail "under $WM the window is ${WIDTH}x$HEIGHT with its frame $FRAME, not ${WANT_W}x$WANT_H"
maximise_cycles "$WID" 4 "under $WM"

xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
open_question "$WID" "under $WM"
for _ in $(seq 50); do
    centred "$BOX" 3 && break
    sleep 0.1
done
centred "$BOX" 3 || fail "the box $(outer_rect "$BOX") is not centred on the screen under $WM"
ACTIONS="$(xprop -id "$BOX" _NET_WM_ALLOWED_ACTIONS)"
! grep -q MAXIMIZE <<<"$ACTIONS" || fail "under $WM the box may be maximised: $ACTIONS"
active_is() {
    for _ in $(seq 50); do
        [ "$(($(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # //p')))" -eq "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
active_is "$BOX" || fail "the box did not get the keyboard under $WM"

MINIMISE="not allowed"
if grep -q MINIMIZE <<<"$ACTIONS"; then
    [ "$WM" = mutter ] && fail "under $WM the box may be minimised: $ACTIONS"
    # Minimised anyway, it comes back with the activation of its window (which openbox minimises
    # with it: its group goes together).
    xdotool windowminimize --sync "$BOX" || fail "$WM did not minimise the box"
    xdotool windowactivate "$WID" 2>/dev/null
    for _ in $(seq 50); do
        xwininfo -id "$BOX" | grep -q IsViewable && break
        sleep 0.1
    done
    xwininfo -id "$BOX" | grep -q IsViewable || fail "the box minimised under $WM did not come back when its window was activated"
    active_is "$BOX" || fail "the box minimised under $WM came back without the keyboard"
    MINIMISE="allowed; once minimised, it came back active when its window was activated"
fi
[ -z "${GRIMSTOL_E2E_SHOT:-}" ] || screenshot "$GRIMSTOL_E2E_SHOT"

# Asked again, a click on the main window, then Enter: the box takes it as OK, so the level is lost.
handed_on_enter() {
    xdotool key Return
    timeout 10 xdotool search --sync --onlyvisible --name '^Вы в тупике\?$' >/dev/null \
        || fail "after Cancel the game took no Enter under $WM"
    sleep 0.3
    xdotool mousemove --sync 310 310 click 1
    sleep 0.5
    enter_gives_up "under $WM after a click on the main window"
}

# A click on the main window beside the box, then Escape: the box takes it. (KWin leaves the
# window clicked active; Qt sends the keys it gets there to the box.)
read -r BL BT BW _ < <(outer_rect "$BOX")
xdotool mousemove --sync 300 300 click 1
sleep 0.5
ACTIVE="$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # //p')"
if [ "$((ACTIVE))" -eq "$BOX" ]; then ACTIVE="the box"; else ACTIVE="the main window"; fi
escape_answers_box "under $WM"
handed_on_enter
echo "e2e: under $WM the window is ${WIDTH}x$HEIGHT at (25, 50) with its frame $FRAME, its client ${CLIENT_W}x$CLIENT_H, also after four maximise cycles; the box ${BW} wide at ($BL, $BT) was centred, transient for the window, maximise not allowed, minimise $MINIMISE; after a click on the window ($ACTIVE active) Escape answered it with Cancel, and asked again Enter with OK"
