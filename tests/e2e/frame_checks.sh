# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Sourced after xvfb_session.sh by the rounds under an X11 window manager:
#   start_window_manager WM  openbox, kwin_x11 or mutter on DISPLAY, with a home and a runtime
#                        folder of its own; WM_PID; exits 77 (skipped) where kwin_x11 or mutter
#                        does not start, fails where openbox does not
#   settled WID WHERE    the game has handled every event sent to it before (its menu opens on a
#                        right click in its window WID and closes again), and then the window
#                        manager everything the game asked before (it answers a state change)
#   maximise_cycles WID COUNT WHERE  COUNT times the window manager maximises WID and restores it;
#                        maximised it stays so, restored it has the rectangle it had before, also
#                        once the game and the window manager have settled; or the test fails

start_window_manager() {
    local command
    case "$1" in
        openbox) command=(openbox) ;;
        kwin_x11) needs dbus-run-session; command=(dbus-run-session kwin_x11 --replace) ;;
        mutter) needs dbus-run-session; command=(dbus-run-session mutter --replace --x11) ;;
        *) fail "unknown window manager $1" ;;
    esac
    mkdir -m 0700 "$WORK/home" "$WORK/runtime"
    # Under a heavy load a window manager at times gives up on a display that is served: started
    # again then.
    for _ in 1 2 3; do
        HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime" setsid "${command[@]}" >"$WORK/wm.log" 2>&1 &
        WM_PID=$!
        for _ in $(seq 300); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break 2
            kill -0 "$WM_PID" 2>/dev/null || break
            sleep 0.05
        done
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        # openbox runs anywhere an X server does; the desktops' managers need more of a session.
        [ "$1" = openbox ] && fail "openbox did not start: $(tail -n 5 "$WORK/wm.log")"
        echo "e2e: SKIP: $1 did not start here: $(tail -n 5 "$WORK/wm.log")"
        exit 77
    fi
    # Started by dbus-run-session, it is the session's child: the whole group goes at the end.
    trap 'kill -- "-$WM_PID" 2>/dev/null; cleanup' EXIT
}

wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
# wm_state_is WID STATE yes|no: waits until the window manager has (or has not) set STATE on WID.
wm_state_is() {
    for _ in $(seq 100); do
        if grep -q "_NET_WM_STATE_$2" <<<"$(wm_state "$1")"; then [ "$3" = yes ] && return 0; else [ "$3" = no ] && return 0; fi
        sleep 0.05
    done
    return 1
}

settled() {
    local left top menus
    read -r left top _ _ < <(outer_rect "$1")
    menus="$(game_windows)"
    open_menu $((left + 400)) $((top + 300)) "$2"
    xdotool key Escape
    for _ in $(seq 100); do
        [ "$(game_windows)" -le "$menus" ] && break
        sleep 0.05
    done
    [ "$(game_windows)" -le "$menus" ] || fail "the menu did not close $2"
    # Whatever the game asked of the window manager came before this request.
    wmctrl -i -r "$1" -b add,above
    wm_state_is "$1" ABOVE yes || fail "the window manager did not keep the window above $2"
    wmctrl -i -r "$1" -b remove,above
    wm_state_is "$1" ABOVE no || fail "the window manager kept the window above $2"
}

maximise_cycles() {
    local wid="$1" before maximised now cycle
    before="$(outer_rect "$wid")"
    for cycle in $(seq "$2"); do
        wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
        wm_state_is "$wid" MAXIMIZED_HORZ yes || fail "$3 the window manager did not maximise the window"
        for _ in $(seq 100); do
            maximised="$(outer_rect "$wid")"
            [ "$maximised" != "$before" ] && break
            sleep 0.05
        done
        settled "$wid" "$3"
        now="$(outer_rect "$wid")"
        [ "$now" = "$maximised" ] && [ "$now" != "$before" ] \
            || fail "$3 maximised (number $cycle) the window went from $maximised to $now (left top width height)"
        wmctrl -i -r "$wid" -b remove,maximized_vert,maximized_horz
        wm_state_is "$wid" MAXIMIZED_HORZ no || fail "$3 the window manager did not restore the window"
        for _ in $(seq 100); do
            [ "$(outer_rect "$wid")" = "$before" ] && break
            sleep 0.05
        done
        settled "$wid" "$3"
        now="$(outer_rect "$wid")"
        [ "$now" = "$before" ] || fail "$3 after maximise and restore number $cycle the window is $now (left top width height), not $before as before"
    done
}
