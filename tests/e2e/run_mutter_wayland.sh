#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The real program natively on Wayland under a headless mutter (GNOME's compositor, no X server),
# played through mutter's remote-desktop keys and pointer: Enter, Enter opens the question box,
# which keeps its size after a click on the maximise button of its frame (Qt's own);
# a click on the main window beside it leaves mutter's keyboard on the main window, and Escape
# still answers the box with Cancel (no loss box); then Enter opens it again, so the game took the
# keys afterwards; asked a third time, Enter after a click on the main window answers OK (the loss
# box follows).
# What reached the program is read from its Wayland log (WAYLAND_DEBUG).
#   run_mutter_wayland.sh GRIMSTOL ASSETDIR
# Exits 77 (skipped) without mutter, D-Bus or python3-gi, or where mutter does not start.
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/dbus_session.sh"
. "$HERE/xvfb_session.sh"
. "$HERE/wayland_log.sh"
GAME="$(readlink -f "$1")" ASSETS="$(readlink -f "$2")"
needs mutter
/usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null || { echo "e2e: SKIP: python3-gi is not installed"; exit 77; }

start_mutter --no-x11
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/grimstol" ] && break
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/grimstol" ] || { echo "e2e: SKIP: mutter did not start here: $(tail -n 5 "$WORK/mutter.log")"; exit 77; }

coproc INPUT { /usr/bin/python3 "$HERE/mutter_input.py" 2>"$WORK/input.err"; }
INPUT_OUT="${INPUT[0]}" INPUT_IN="${INPUT[1]}" INPUT_PID="$INPUT_PID"
trap 'kill "$INPUT_PID" 2>/dev/null; cleanup' EXIT
send() {
    local answer=""
    echo "$*" >&"$INPUT_IN"
    read -r -t 10 answer <&"$INPUT_OUT"
    [ "$answer" = ok ] || fail "mutter took no '$*': $(tail -n 2 "$WORK/input.err")"
}
ready=""
read -r -t 15 ready <&"$INPUT_OUT"
[ "$ready" = ok ] || fail "no remote-desktop session of mutter: $(tail -n 2 "$WORK/input.err")"

copy_tiles "$ASSETS"
start_game env "$WORK/tiles" XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland \
    WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/grimstol" WAYLAND_DEBUG=client "$GAME" 2>"$WORK/game.err"
LOG="$WORK/game.err"

wait_log 'set_title\("Form1"\)' 1 || fail "no main window natively under mutter: $(grep -v '^\[' "$LOG" | head -n 3)"
MAIN_TOP="$(toplevel_titled Form1 1)"
MAIN="$(surface_of "$(made_from "$MAIN_TOP")")"
[ -n "$MAIN" ] || fail "no surface of the main window $MAIN_TOP in the log"
# The seat has no keyboard before the first key, nor a pointer before the first motion: both are lost.
send key Shift_L
send move 1 1
wait_log 'wl_keyboard@[0-9]*\.enter\(' 1 || fail "the main window got no keyboard under mutter"
wait_log 'get_pointer\(' 1 || fail "the program got no pointer under mutter"
send key Return
sleep 0.5
send key Return
wait_log 'set_title\("Вы в тупике\?"\)' 1 || fail "Enter, Enter opened no question box under mutter"
BOX_TOP="$(toplevel_titled 'Вы в тупике?' 1)"
wait_log "$BOX_TOP\.set_parent\($MAIN_TOP\)" 1 || fail "the question box $BOX_TOP does not belong to the main window $MAIN_TOP"
sleep 0.5

# Qt draws the box's frame here too, with a maximise button: a click on it leaves the program
# running and the box at its size. The pointer finds the box first: where it enters the box's
# surface, and where it stands in it.
BOX_XDG="$(made_from "$BOX_TOP")"
BOX="$(surface_of "$BOX_XDG")"
box_size() { sed -n "s/.*-> $BOX_XDG\.set_window_geometry(0, 0, \([0-9]*\), \([0-9]*\)).*/\1 \2/p" "$LOG" | tail -n1; }
read -r BOX_W BOX_H <<<"$(box_size)"
[ -n "${BOX_H:-}" ] || fail "the question box gave itself no size under mutter"
point_at() { send move -4000 -4000; send move "$1" "$2"; }
BOX_X="" BOX_Y=""
LINES="$(grep -c . "$LOG")"
for y in $(seq 30 60 1000); do
    for x in $(seq 30 180 1250); do
        point_at "$x" "$y"
        sleep 0.03
        # The pointer is in the box now when the last window it entered is the box.
        ENTER="$(tail -n +"$LINES" "$LOG" | grep -E 'wl_pointer@[0-9]*\.(enter|leave)\(' | tail -n1 | grep -E "\.enter\([0-9]*, $BOX, ")"
        [ -n "$ENTER" ] && break 2
    done
done
[ -n "$ENTER" ] || fail "the pointer found no question box under mutter"
LINES="$(grep -c . "$LOG")"
x=$((x + 2)) y=$((y + 2))
send move 2 2
for _ in $(seq 50); do
    MOTION="$(tail -n +"$LINES" "$LOG" | grep -E 'wl_pointer@[0-9]*\.motion\(' | tail -n1)"
    [ -n "$MOTION" ] && break
    sleep 0.05
done
[ -n "$MOTION" ] || fail "the pointer over the box moved without the box seeing it under mutter"
read -r LX LY < <(sed 's/.*, \([0-9.]*\), \([0-9.]*\))$/\1 \2/' <<<"$MOTION")
BOX_X=$((x - ${LX%.*})) BOX_Y=$((y - ${LY%.*}))
MAXIMISED_BEFORE="$(grep -c -- "-> $BOX_TOP\.set_maximized()" "$LOG")"
point_at $((BOX_X + BOX_W - 40)) $((BOX_Y + 15))
sleep 0.2
send click
wait_log "$BOX_TOP\.set_maximized\(\)" $((MAXIMISED_BEFORE + 1)) || fail "the click asked no maximise of the box at ($BOX_X, $BOX_Y) under mutter"
# The box draws itself again as the pointer goes over it and away.
point_at $((BOX_X + BOX_W / 2)) $((BOX_Y + BOX_H - 20))
sleep 0.3
point_at $((BOX_X + 10)) $((BOX_Y + 50))
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended under mutter after a click on the box's maximise button: $(grep -v '^\[' "$LOG" | tail -n 3)"
SIZE=""
for _ in $(seq 50); do
    SIZE="$(box_size)"
    [ "$SIZE" = "$BOX_W $BOX_H" ] && break
    sleep 0.1
done
[ "$SIZE" = "$BOX_W $BOX_H" ] || fail "the box maximised under mutter is $SIZE, not $BOX_W $BOX_H as before"
MAXIMISE="after a click on its maximise button it kept its size ${BOX_W}x$BOX_H"

# mutter centres the main window across the screen and keeps its box apart: the click lands on the
# main window's panel, at its left.
CLICKS_BEFORE="$(grep -c 'wl_pointer@[0-9]*\.button(' "$LOG")"
send move -4000 -4000
send move 175 512
send click
wait_log 'wl_pointer@[0-9]*\.button\(' $((CLICKS_BEFORE + 2)) || fail "the click reached no window of the program"
LAST_ENTER="$(grep -oE 'wl_pointer@[0-9]*\.enter\([0-9]*, wl_surface@[0-9]*' "$LOG" | tail -n1 | sed 's/.*, //')"
[ "$LAST_ENTER" = "$MAIN" ] || fail "the click landed on $LAST_ENTER, not on the main window $MAIN"
sleep 0.3
send key Escape
wait_log "$BOX_TOP\.destroy\(\)" 1 || fail "Escape did not answer the question box after a click on the main window under mutter"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended under mutter: $(grep -v '^\[' "$LOG" | tail -n 3)"
# Cancel: the level goes on, and no loss box follows.
sleep 0.5
! grep -qE 'set_title\("grimstol"\)' "$LOG" || fail "Escape after a click on the main window gave up the level: it answered OK, not Cancel"

# The game takes the keys again: the question opens once more, and Escape answers it.
sleep 0.3
send key Return
wait_log 'set_title\("Вы в тупике\?"\)' 2 || fail "after the box was answered the game took no Enter under mutter"
AGAIN_TOP="$(toplevel_titled 'Вы в тупике?' 2)"
sleep 0.3
send key Escape
wait_log "$AGAIN_TOP\.destroy\(\)" 1 || fail "Escape did not answer the second question box under mutter"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended under mutter"

# Asked again, a click on the main window, then Enter: the box takes it as OK, and the loss box
# (titled with the program's name) follows.
sleep 0.3
send key Return
wait_log 'set_title\("Вы в тупике\?"\)' 3 || fail "after the second box the game took no Enter under mutter"
THIRD_TOP="$(toplevel_titled 'Вы в тупике?' 3)"
sleep 0.3
send move -4000 -4000
send move 175 512
send click
sleep 0.3
send key Return
wait_log "$THIRD_TOP\.destroy\(\)" 1 || fail "Enter did not answer the question box after a click on the main window under mutter"
wait_log 'set_title\("grimstol"\)' 1 || fail "Enter after a click on the main window did not give up the level under mutter: it answered Cancel, not OK"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended under mutter once the level was given up"
echo "e2e: natively under mutter the question box ($BOX_TOP, owned by $MAIN_TOP; $MAXIMISE) took Escape after a click on the main window, and the game took Enter again; Escape answered Cancel, and Enter after a click on the main window OK"
