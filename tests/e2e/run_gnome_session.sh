#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The real program in a GNOME Wayland session (a headless mutter with its XWayland): with the
# session's variables set and both a Wayland compositor and an X display offered, it runs through
# XWayland, where its question box belongs to the main window and stands over it, and Escape
# answers it; with QT_QPA_PLATFORM=wayland it runs natively on Wayland.
#   run_gnome_session.sh GRIMSTOL ASSETDIR
# Exits 77 (skipped) without mutter, D-Bus or the X tools, or where mutter does not start.
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/dbus_session.sh"
. "$HERE/xvfb_session.sh"
GAME="$(readlink -f "$1")" ASSETS="$(readlink -f "$2")"
needs mutter Xwayland xdotool xprop xwininfo

start_mutter
X=""
for _ in $(seq 200); do
    X="$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$WORK/mutter.log")"
    [ -n "$X" ] && [ -S "$XDG_RUNTIME_DIR/grimstol" ] && break
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$X" ] || ! [ -S "$XDG_RUNTIME_DIR/grimstol" ]; then
    echo "e2e: SKIP: mutter did not start here with XWayland: $(tail -n 5 "$WORK/mutter.log")"
    exit 77
fi
export DISPLAY="$X"
# mutter's X server takes the clients that hold its cookie.
XAUTHORITY="$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n1)"
[ -n "$XAUTHORITY" ] || fail "mutter left no X authority file in $XDG_RUNTIME_DIR"
export XAUTHORITY

copy_tiles "$ASSETS"
SESSION=(XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland XDG_SESSION_DESKTOP=gnome
    WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/grimstol" DISPLAY="$X" XAUTHORITY="$XAUTHORITY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
    WAYLAND_DEBUG=client)
toplevels() { grep -c -- '-> xdg_surface@[0-9]*\.get_toplevel(' "$WORK/game.err"; }

# The player names no platform: XWayland (XWayland starts its X server at the first client).
start_game env "$WORK/tiles" "${SESSION[@]}" "$GAME" 2>"$WORK/game.err"
WID="$(timeout 30 xdotool search --sync --name '^Form1$' | head -n1)"
[ -n "$WID" ] || fail "no X window Form1 on GNOME's X display $X (Wayland toplevels: $(toplevels)): $(grep -v "^\[" "$WORK/game.err" | head -n 3); $(ls -a "$XDG_RUNTIME_DIR")"
[ "$(toplevels)" -eq 0 ] || fail "the program opened Wayland windows on GNOME although it runs through XWayland"
for _ in $(seq 50); do
    xwininfo -id "$WID" | grep -q IsViewable && break
    sleep 0.1
done
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
sleep 0.3
open_question "$WID" "through XWayland on GNOME"
# It stands over the main window (mutter keeps an owned box there), not in the screen's corner.
read -r ML MT MW MH < <(outer_rect "$WID")
for _ in $(seq 30); do
    read -r BL BT BW BH < <(outer_rect "$BOX")
    [ "$BL" -ge "$ML" ] && [ "$BT" -ge "$MT" ] && [ $((BL + BW)) -le $((ML + MW)) ] && [ $((BT + BH)) -le $((MT + MH)) ] && break
    sleep 0.1
done
[ "$BL" -ge "$ML" ] && [ "$BT" -ge "$MT" ] && [ $((BL + BW)) -le $((ML + MW)) ] && [ $((BT + BH)) -le $((MT + MH)) ] \
    || fail "the box $BL $BT $BW $BH does not stand over the main window $ML $MT $MW $MH"
escape_answers_box "on GNOME" "$(grep -v '^\[' "$WORK/game.err")"
kill "$GAME_PID" 2>/dev/null
wait "$GAME_PID" 2>/dev/null
GAME_PID=""

# Asked for Wayland, it runs natively.
start_game env "$WORK/tiles" "${SESSION[@]}" QT_QPA_PLATFORM=wayland "$GAME" 2>"$WORK/game.err"
for _ in $(seq 100); do
    [ "$(toplevels)" -gt 0 ] && break
    sleep 0.1
done
[ "$(toplevels)" -gt 0 ] || fail "with QT_QPA_PLATFORM=wayland the program opened no Wayland window on GNOME"
! xdotool search --name '^Form1$' >/dev/null 2>&1 || fail "with QT_QPA_PLATFORM=wayland the program opened an X window"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended natively on GNOME"
echo "e2e: on GNOME's Wayland session the program ran through XWayland ($X): its box was transient for the main window, stood over it ($BL $BT $BW $BH in $ML $MT $MW $MH) and took Escape; with QT_QPA_PLATFORM=wayland it ran natively"
