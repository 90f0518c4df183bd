#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The real program natively on Wayland under weston (its X11 backend in the test's own Xvfb, so
# that xdotool plays it through the X server), where Qt draws the frames itself: Enter, Enter opens
# the question box; a click on the maximise button of the box's frame does not end the program,
# and the box keeps its size; after a click on the main window Escape answers the box with Cancel
# (the level goes on), and Enter, asked again, with OK (the loss box follows). What reached the
# program is read from its Wayland log (WAYLAND_DEBUG).
#   run_weston.sh GRIMSTOL ASSETDIR [--shots DIR]
# Exits 77 (skipped) without weston, Xvfb or xdotool, or where weston does not start.
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
. "$HERE/wayland_log.sh"
GAME="$(readlink -f "$1")" ASSETS="$(readlink -f "$2")"
SHOTS=""
[ "${3:-}" = --shots ] && SHOTS="$(readlink -f "$4")"
needs Xvfb xdotool weston convert

start_xvfb
own_session_folders
# weston's output is smaller than the X screen: the pointer enters it from outside, and weston
# takes its motion from then on.
printf '[core]\nidle-time=0\n[shell]\nlocking=false\n' >"$WORK/weston.ini"
weston --config="$WORK/weston.ini" --backend=x11-backend.so --use-pixman --width=1200 --height=960 \
    --socket=grimstol >"$WORK/weston.log" 2>&1 &
WM_PID=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/grimstol" ] && break
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/grimstol" ] || { echo "e2e: SKIP: weston did not start here: $(tail -n 5 "$WORK/weston.log")"; exit 77; }
OUTPUT="$(timeout 10 xdotool search --sync --class '^Weston Compositor$' | head -n1)"
[ -n "$OUTPUT" ] || fail "weston's output window did not appear: $(tail -n 5 "$WORK/weston.log")"
xdotool windowfocus --sync "$OUTPUT" 2>/dev/null
xdotool mousemove 1279 1023 sleep 0.1 mousemove 1100 900

copy_tiles "$ASSETS"
start_game env "$WORK/tiles" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/grimstol" \
    WAYLAND_DEBUG=client "$GAME" 2>"$WORK/game.err"
LOG="$WORK/game.err"
[ -z "$SHOTS" ] || trap 'mkdir -p "$SHOTS"; cp "$LOG" "$SHOTS/stderr.txt"; cleanup' EXIT
keep() { [ -z "$SHOTS" ] || { mkdir -p "$SHOTS" && screenshot "$SHOTS/$1.png"; }; }
alive() { kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended under weston $1: $(grep -v '^\[' "$LOG" | tail -n 3)"; }

wait_log 'set_title\("Form1"\)' 1 || fail "no main window natively under weston: $(grep -v '^\[' "$LOG" | head -n 3)"
MAIN_TOP="$(toplevel_titled Form1 1)"
MAIN="$(surface_of "$(made_from "$MAIN_TOP")")"
wait_log 'wl_keyboard@[0-9]*\.enter\(' 1 || fail "the main window got no keyboard under weston"
sleep 0.3

# Finds the window of SURFACE by moving the pointer over the output until it enters it; sets
# AT_X, AT_Y to the window's corner on the output.
locate() {
    local surface="$1" x y entered="" lines
    lines="$(grep -c . "$LOG")"
    for y in $(seq 40 60 900); do
        for x in $(seq 40 180 1160); do
            xdotool mousemove "$x" "$y"
            sleep 0.03
            # The pointer is in the window now when the last it entered is that window.
            tail -n +"$lines" "$LOG" | grep -E 'wl_pointer@[0-9]*\.(enter|leave)\(' | tail -n1 \
                | grep -qE "\.enter\([0-9]*, $surface, " && { entered=1; break 2; }
        done
    done
    [ -n "$entered" ] || return 1
    # Where the pointer now is, in the window's own coordinates.
    lines="$(grep -c . "$LOG")"
    x=$((x + 2)) y=$((y + 2))
    xdotool mousemove "$x" "$y"
    for _ in $(seq 50); do
        local motion
        motion="$(tail -n +"$lines" "$LOG" | grep -E 'wl_pointer@[0-9]*\.(motion|enter)\(' | tail -n1)"
        if [ -n "$motion" ]; then
            read -r lx ly < <(sed 's/.*, \([0-9.]*\), \([0-9.]*\))$/\1 \2/' <<<"$motion")
            AT_X=$((x - ${lx%.*})) AT_Y=$((y - ${ly%.*}))
            return 0
        fi
        sleep 0.05
    done
    return 1
}

xdotool key Return
sleep 0.5
xdotool key Return
wait_log 'set_title\("Вы в тупике\?"\)' 1 || fail "Enter, Enter opened no question box under weston"
BOX_TOP="$(toplevel_titled 'Вы в тупике?' 1)"
BOX_XDG="$(made_from "$BOX_TOP")"
BOX="$(surface_of "$BOX_XDG")"
wait_log "$BOX_TOP\.set_parent\($MAIN_TOP\)" 1 || fail "the question box $BOX_TOP does not belong to the main window $MAIN_TOP"
sleep 0.3
read -r BOX_W BOX_H <<<"$(window_size "$BOX_XDG")"
[ -n "${BOX_H:-}" ] || fail "the question box gave itself no size"
locate "$BOX" || fail "the pointer found no question box on weston's output"
keep box

# Qt's frame puts its maximise button second from the right in the title bar.
MAX_X=$((AT_X + BOX_W - 40)) MAX_Y=$((AT_Y + 15))
MAXIMISED_BEFORE="$(grep -c -- "-> $BOX_TOP\.set_maximized()" "$LOG")"
xdotool mousemove "$MAX_X" "$MAX_Y" sleep 0.2 click 1
wait_log "$BOX_TOP\.set_maximized\(\)" $((MAXIMISED_BEFORE + 1)) || fail "the click at ($MAX_X, $MAX_Y) asked no maximise of the box at ($AT_X, $AT_Y)"
# The box draws itself again as the pointer goes over it and away.
xdotool mousemove $((AT_X + BOX_W / 2)) $((AT_Y + BOX_H - 20)) sleep 0.3 mousemove $((AT_X + 10)) $((AT_Y + 50)) sleep 0.5
keep maximise-clicked
alive "after a click on the box's maximise button"
SIZE=""
for _ in $(seq 50); do
    SIZE="$(window_size "$BOX_XDG")"
    [ "$SIZE" = "$BOX_W $BOX_H" ] && break
    sleep 0.1
done
[ "$SIZE" = "$BOX_W $BOX_H" ] || fail "the box maximised is $SIZE, not ${BOX_W} ${BOX_H} as before"
grep -qE "$BOX_TOP\.destroy\(\)" "$LOG" && fail "the box closed on a click on its maximise button"
alive "once the box was back at its size"

# A click on the main window, beside the box: the keys it gets answer the box.
locate "$MAIN" || fail "the pointer found no main window on weston's output"
MAIN_X="$AT_X" MAIN_Y="$AT_Y"
CLICK_X=$((MAIN_X + 40)) CLICK_Y=$((MAIN_Y + 600))
xdotool mousemove "$CLICK_X" "$CLICK_Y" sleep 0.2 click 1
sleep 0.3
KEYBOARD="$(grep -oE 'wl_keyboard@[0-9]*\.enter\([0-9]*, wl_surface@[0-9]*' "$LOG" | tail -n1 | sed 's/.*, //')"
if [ "$KEYBOARD" = "$MAIN" ]; then KEYBOARD="the main window"; else KEYBOARD="the box"; fi
MAIN_KEYBOARD="$(grep -cE "wl_keyboard@[0-9]*\.enter\([0-9]*, $MAIN," "$LOG")"
xdotool key Escape
wait_log "$BOX_TOP\.destroy\(\)" 1 || fail "Escape did not answer the question box after a click on the main window under weston"
sleep 0.5
[ -z "$(toplevel_titled grimstol 1)" ] || fail "Escape after a click on the main window gave up the level: it answered OK, not Cancel"
alive "after Escape"

# weston hands the keyboard back to the main window a while after the box has gone.
wait_log "wl_keyboard@[0-9]*\.enter\([0-9]*, $MAIN," $((MAIN_KEYBOARD + 1)) || fail "the main window did not get the keyboard back under weston"
xdotool key Return
wait_log 'set_title\("Вы в тупике\?"\)' 2 || fail "after Cancel the game took no Enter under weston"
AGAIN_TOP="$(toplevel_titled 'Вы в тупике?' 2)"
sleep 0.3
xdotool mousemove "$CLICK_X" "$CLICK_Y" sleep 0.2 click 1
sleep 0.3
xdotool key Return
wait_log "$AGAIN_TOP\.destroy\(\)" 1 || fail "Enter did not answer the question box after a click on the main window under weston"
wait_log 'set_title\("grimstol"\)' 1 || fail "Enter after a click on the main window did not give up the level: it answered Cancel, not OK"
keep loss
alive "after Enter"
echo "e2e: natively under weston the question box (${BOX_W}x$BOX_H at ($AT_X, $AT_Y), owned by $MAIN_TOP) kept its size and the program lived on after a click on its frame's maximise button; after a click on the main window (the keyboard on $KEYBOARD) Escape answered Cancel and Enter answered OK"
