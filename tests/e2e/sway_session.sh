# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Sourced by the Wayland end-to-end scripts after xvfb_session.sh: a headless sway of its own with
# one 1280 x 1024 output, a keyboard and a pointer in its seat, screenshots with grim, and the
# game's windows as sway sees them.
#   start_sway [xwayland] VPOINTER  WAYLAND_DISPLAY (the socket's full path) and SWAYSOCK name a
#                        fresh sway; with xwayland its X server too, in DISPLAY
#   as_sway_user COMMAND...  COMMAND as the user sway runs as (sway refuses to run as root)
#   keys KEY...          presses and releases each key (keysym names) in turn
#   point COMMAND        moves the pointer or a button: "move X Y", "press|release left|right"
#   click X Y BUTTON     a click at (X, Y), then the pointer parked in the output's corner (it is
#                        drawn in the screenshots)
#   views [TITLE]        the game's windows (titled TITLE), one a line: "CON X Y WIDTH HEIGHT
#                        FULLSCREEN XID VISIBLE TITLE", X and Y the corner of its own surface
#   view TITLE           the line of views for the window titled TITLE, or nothing
#   wait_view TITLE      waits for that window; prints its line or fails
set -u
SWAY_RUNTIME="" SWAY_PID="" KEYBOARD_PID="" POINTER_PID=""
# Every helper outlives a killed test by a bounded time only.
SWAY_SESSION_LIMIT=150

sway_cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    local pid
    for pid in $POINTER_PID $KEYBOARD_PID; do kill "$pid" 2>/dev/null; done
    if [ -n "$SWAY_PID" ]; then
        # A signal alone has left sway behind now and then; asked to exit, it goes.
        swaymsg exit >/dev/null 2>&1
        kill "$SWAY_PID" 2>/dev/null
        for _ in $(seq 40); do
            kill -0 "$SWAY_PID" 2>/dev/null || break
            sleep 0.05
        done
        # timeout leads a process group of its own, sway and its X server in it.
        kill -KILL -- "-$SWAY_PID" 2>/dev/null
    fi
    cleanup
    [ -n "$SWAY_RUNTIME" ] && rm -rf "$SWAY_RUNTIME"
}
trap sway_cleanup EXIT

SWAY_USER=()
[ "$(id -u)" -eq 0 ] && SWAY_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
as_sway_user() { "${SWAY_USER[@]}" "$@"; }

screenshot() { grim "$1"; }
keys() {
    local args=() key
    for key in "$@"; do args+=(-k "$key"); done
    wtype "${args[@]}"
}
point() {
    echo "$*" >&7
    read -r -t 10 _ <&8 || fail "the pointer did not answer \"$*\": $(cat "$WORK/vpointer.log")"
}

click() {
    point move "$1" "$2"
    point press "$3"
    point release "$3"
    point move 1279 1023
}

input_of_type() { swaymsg -t get_inputs -r | jq -e --arg t "$1" 'any(.[]; .type == $t)' >/dev/null 2>&1; }

# sway and its clients share their pictures through files in /dev/shm; where sway's user cannot
# make one there (a chroot or container without a tmpfs on it), sway crashes at its first frame.
shm_usable() {
    # shellcheck disable=SC2016
    as_sway_user sh -c 'f="$(mktemp /dev/shm/grimstol-sway.XXXXXX)" && rm -f "$f"' 2>/dev/null
}

start_sway() {
    shm_usable || {
        echo "e2e: SKIP: sway cannot allocate its buffers: /dev/shm is missing or its user cannot write there;" \
            "give the machine a tmpfs on /dev/shm (a container: --tmpfs /dev/shm, or as root:" \
            "mount -t tmpfs -o mode=1777 tmpfs /dev/shm)"
        exit 77
    }
    local xwayland=disable
    [ "$1" = xwayland ] && { xwayland=enable; shift; }
    local vpointer="$1"
    SWAY_RUNTIME="$(mktemp -d /tmp/grimstol-sway.XXXXXX)"
    {
        echo "output HEADLESS-1 resolution 1280x1024"
        echo "xwayland $xwayland"
        echo "focus_follows_mouse no"
        [ "$xwayland" = enable ] && echo "exec printenv DISPLAY >$SWAY_RUNTIME/display"
    } >"$SWAY_RUNTIME/config"
    [ ${#SWAY_USER[@]} -gt 0 ] && chown -R 65534:65534 "$SWAY_RUNTIME"
    env -i PATH="$PATH" HOME="$SWAY_RUNTIME" XDG_RUNTIME_DIR="$SWAY_RUNTIME" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        "${SWAY_USER[@]}" timeout "$SWAY_SESSION_LIMIT" sway -c "$SWAY_RUNTIME/config" >"$WORK/sway.log" 2>&1 &
    SWAY_PID=$!
    local socket=""
    for _ in $(seq 200); do
        socket="$(find "$SWAY_RUNTIME" -maxdepth 1 -type s -name 'wayland-*' | head -n1)"
        export SWAYSOCK="$(find "$SWAY_RUNTIME" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n1)"
        [ -n "$socket" ] && [ -n "$SWAYSOCK" ] && swaymsg -t get_version >/dev/null 2>&1 && break
        kill -0 "$SWAY_PID" 2>/dev/null || break
        socket=""
        sleep 0.05
    done
    [ -n "$socket" ] || fail "sway did not start: $(tail -n 5 "$WORK/sway.log")"
    export WAYLAND_DISPLAY="$socket"
    unset DISPLAY

    # One keyboard stays in the seat all along: without one the client has no keyboard, and the
    # first keys of each wtype would be lost while it binds the new one.
    timeout "$SWAY_SESSION_LIMIT" wtype -s $((SWAY_SESSION_LIMIT * 1000)) &
    KEYBOARD_PID=$!
    mkfifo "$WORK/pointer" "$WORK/pointer.done"
    exec 7<>"$WORK/pointer" 8<>"$WORK/pointer.done"
    "$vpointer" 1280 1024 <"$WORK/pointer" >"$WORK/pointer.done" 2>"$WORK/vpointer.log" &
    POINTER_PID=$!
    for _ in $(seq 100); do
        input_of_type keyboard && input_of_type pointer && break
        sleep 0.05
    done
    input_of_type keyboard || fail "no keyboard in sway's seat"
    input_of_type pointer || fail "no pointer in sway's seat: $(cat "$WORK/vpointer.log")"
    # Parked in the output's corner, out of the board's way (the cursor is in the screenshots).
    point move 1279 1023

    [ "$xwayland" = enable ] || return 0
    wait_for_file "$SWAY_RUNTIME/display" 200 || fail "sway started no X server: $(tail -n 5 "$WORK/sway.log")"
    export DISPLAY="$(cat "$SWAY_RUNTIME/display")"
    # The X server lets in its own user only.
    local admitted=""
    for _ in $(seq 200); do
        if [ ${#SWAY_USER[@]} -gt 0 ]; then
            as_sway_user env -i DISPLAY="$DISPLAY" xhost "+si:localuser:$(id -un)" >/dev/null 2>&1 && admitted=1
        else
            xprop -root >/dev/null 2>&1 && admitted=1
        fi
        [ -n "$admitted" ] && break
        sleep 0.05
    done
    [ -n "$admitted" ] || fail "cannot reach sway's X server $DISPLAY: $(tail -n 5 "$WORK/sway.log")"
}

views() {
    swaymsg -t get_tree -r | jq -r --argjson pid "$GAME_PID" --arg title "${1-}" '.. | objects
        | select(.pid? == $pid and (.type == "con" or .type == "floating_con"))
        | select($title == "" or .name == $title)
        | "\(.id) \(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height) \(.fullscreen_mode) \(.window // 0) \(.visible) \(.name)"'
}
view() { views "$1" | head -n1; }
wait_view() {
    local line=""
    for _ in $(seq 200); do
        line="$(view "$1")"
        [ -n "$line" ] && { echo "$line"; return 0; }
        sleep 0.05
    done
    fail "no window titled \"$1\" ($(views | wc -l) windows of the game)"
}
