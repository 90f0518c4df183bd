#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The real program under a window manager (openbox): the window's outer rectangle, frame
# included, is 996 x 635 at (25, 50) and the board fits inside it, and keeps that rectangle through
# four maximise and restore cycles by the window manager; the question box and the loss
# box belong to the window (WM_TRANSIENT_FOR), are titled right in both title properties, are
# centred on the screen, frame included, and show their whole caption; a click on the window's
# close button while a box is open is ignored, and once the box is answered it ends the program
# with status 0.
#   run_window_manager.sh GRIMSTOL ASSETDIR
# Exits 77 (skipped) without Xvfb, openbox or the X tools.
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
. "$HERE/frame_checks.sh"
needs Xvfb openbox xdotool xwininfo xprop wmctrl
GAME="$(readlink -f "$1")" ASSETS="$(readlink -f "$2")"

start_xvfb
start_window_manager openbox

copy_tiles "$ASSETS"
start_game "$GAME" "$WORK/tiles" 2>"$WORK/game.err"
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
maximise_cycles "$WID" 4 "under openbox"

# The caption's ink in a window's title bar: its bright pixels with the caption, less those with
# a blank one (the icon and the buttons stay). A caption cut short ("g…l") has less.
title_ink() {
    local left top width _ t
    read -r left top width _ < <(outer_rect "$1")
    t="$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d , | awk '{ print $3 }')"
    [ -n "$t" ] && [ "$t" -gt 0 ] || fail "window $1 has no title bar"
    screenshot "$WORK/title.png" || fail "no screenshot"
    convert "$WORK/title.png" -crop "${width}x$t+$left+$top" +repage -colorspace Gray -threshold 75% \
        -format '%[fx:round(mean*w*h)]' info:
}
retitle() {
    xprop -id "$1" -f _NET_WM_NAME 8u -set _NET_WM_NAME "$2"
    xprop -id "$1" -f WM_NAME 8u -set WM_NAME "$2"
    sleep 0.3
}
caption_ink() {
    local with without
    with="$(title_ink "$1")"
    retitle "$1" " "
    without="$(title_ink "$1")"
    retitle "$1" "$2"
    echo $((with - without))
}

# The box now open, titled TITLE: owned by the window, named right, centred. BOX is its id.
INKS=()
check_box() {
    local title="$1" pattern="$2" owner prop shown
    BOX="$(timeout 10 xdotool search --sync --onlyvisible --name "$pattern" | head -n1)"
    [ -n "$BOX" ] || fail "no box titled $title $3"
    owner="$(xprop -id "$BOX" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')"
    [ -n "$owner" ] && [ "$((owner))" -eq "$WID" ] || fail "the box $title is transient for '$owner', not for the window $WID"
    for prop in WM_NAME _NET_WM_NAME; do
        shown="$(xprop -id "$BOX" "$prop" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')"
        [ "$shown" = "$title" ] || fail "the box's $prop reads '$shown', not '$title'"
    done
    BOX_RECT=""
    for _ in $(seq 50); do
        BOX_RECT="$(outer_rect "$BOX")"
        centred "$BOX" 3 && break
        BOX_RECT=""
        sleep 0.1
    done
    [ -n "$BOX_RECT" ] || fail "the box $title $(outer_rect "$BOX") is not centred on the 1280 x 1024 screen"
    xdotool windowactivate --sync "$BOX" 2>/dev/null
    sleep 0.3
    INKS+=("$title" "$(caption_ink "$BOX" "$title")")
    echo "e2e: the box $title is $BOX_RECT with its frame"
}
box_gone() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the box $1 stayed open"
}

# Enter starts a level, Enter again asks whether to give up.
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key Return
sleep 0.3
xdotool key Return
check_box "Вы в тупике?" '^Вы в тупике\?$' "after the second Enter"

# The window's close button while the box is open: nothing closes.
read -r LEFT TOP WIDTH _ <<<"$RECT"
CLOSE_X=$((LEFT + WIDTH - 12)) CLOSE_Y=$((TOP + 11))
# A move with --sync waits for the pointer to move, so it starts elsewhere.
click_close() { xdotool mousemove 640 1000 mousemove --sync "$CLOSE_X" "$CLOSE_Y" click 1; }
click_close
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "the close button ended the program while the question box was open"
xwininfo -id "$WID" | grep -q 'IsViewable' || fail "the close button hid the window while the question box was open"
xwininfo -id "$BOX" | grep -q 'IsViewable' || fail "the question box went away on the window's close button"
xdotool windowactivate --sync "$BOX" 2>/dev/null
xdotool key Escape
box_gone '^Вы в тупике\?$'

# Asked again and given up (OK), the level is lost: the loss box, titled with the program's name.
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
xdotool key Return
timeout 10 xdotool search --sync --onlyvisible --name '^Вы в тупике\?$' >/dev/null || fail "no question box after Enter"
xdotool key Return
check_box "grimstol" '^grimstol$' "after giving up"
xdotool key Return
box_gone '^grimstol$'

# The same captions on the wide window show whole: the boxes' must have as much ink.
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
sleep 0.3
for ((i = 0; i < ${#INKS[@]}; i += 2)); do
    caption="${INKS[i]}" ink="${INKS[i + 1]}"
    retitle "$WID" "$caption"
    whole="$(caption_ink "$WID" "$caption")"
    [ "$whole" -gt 0 ] && [ $((100 * ink)) -ge $((95 * whole)) ] \
        || fail "the box's caption $caption is cut: $ink bright pixels in its title bar, $whole in the window's"
done
retitle "$WID" "Form1"

# The menu's submenu "сложность" (the fourth line, past the separator) opens from the menu.
read -r LEFT TOP _ _ <<<"$RECT"
open_menu $((LEFT + 400)) $((TOP + 300)) "under openbox"
MENUS="$(game_windows)"
xdotool key Down Down Down Right
for _ in $(seq 50); do
    [ "$(game_windows)" -gt "$MENUS" ] && break
    sleep 0.1
done
[ "$(game_windows)" -gt "$MENUS" ] || fail "the submenu did not open"
xdotool key Escape Escape

# Answered, the close button ends the program.
click_close
expect_ended_well
# Qt's window-system layer had nothing to complain of (a pop-up with the wrong parent, ...).
! grep 'qt\.qpa' "$WORK/game.err" || fail "Qt warned about the window system"
echo "e2e: under openbox the window is $RECT with its frame, also after four maximise cycles; both boxes were transient for it, centred, titled right and whole; the submenu opened; the close button was ignored while a box was open and then ended the program with status 0; standard error: $(tr '\n' ' ' <"$WORK/game.err")"
