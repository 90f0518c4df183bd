#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Started with standard input, output or error closed (as some launchers and scripts do), and
# all three closed, with XDG_RUNTIME_DIR unset so that Qt has a warning to write: each time the
# closed ones are /dev/null in the running program, the window appears, and "Выход" from the
# menu ends the program with status 0.
#   run_closed_descriptors.sh GRIMSTOL ASSETDIR
# Exits 77 (skipped) without Xvfb or xdotool.
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
needs Xvfb xdotool
GAME="$(readlink -f "$1")" ASSETS="$(readlink -f "$2")"

start_xvfb
copy_tiles "$ASSETS"

for closed in 0 1 2 "0 1 2"; do
    redirections=""
    for fd in $closed; do
        if [ "$fd" = 0 ]; then redirections+=" 0<&-"; else redirections+=" $fd>&-"; fi
    done
    eval "(cd \"\$WORK/tiles\" && without_caller_qt env -u XDG_RUNTIME_DIR \"\$GAME\" $redirections) &"
    GAME_PID=$!
    WID="$(timeout 20 xdotool search --sync --all --pid "$GAME_PID" --name '^Form1$' | head -n1)"
    [ -n "$WID" ] || fail "started with$redirections: the window did not appear"
    for fd in $closed; do
        [ "$(readlink "/proc/$GAME_PID/fd/$fd")" = /dev/null ] \
            || fail "started with$redirections: descriptor $fd is $(readlink "/proc/$GAME_PID/fd/$fd"), not /dev/null"
    done
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    open_menu $((X + 380)) $((Y + 200)) "when started with$redirections"
    xdotool key Down Return
    expect_ended_well
    echo "e2e: started with$redirections: the window appeared, Выход ended the program with status 0"
done
