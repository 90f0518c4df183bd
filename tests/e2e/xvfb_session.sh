# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Sourced by the end-to-end scripts: an Xvfb display of 1280 x 1024 of their own, a copy of the
# tile pictures to start the game in, and helpers to find and measure its windows.
#   needs TOOL...        exit 77 (skipped) unless every tool is installed
#   start_xvfb [SCREEN [ARG...]]  DISPLAY set to a fresh server of SCREEN (1280x1024 unless
#                        given) started with Xvfb's ARGs; WORK is a scratch folder
#   wait_for_file FILE TRIES  waits up to TRIES times 0.05 s for FILE to hold something
#   copy_tiles ASSETDIR  the tile pictures of ASSETDIR copied into $WORK/tiles
#   start_game GAME DIR [ARG...]  the game started in DIR through without_caller_qt; GAME_PID
#   without_caller_qt COMMAND...  runs COMMAND without the caller's Qt platform, scaling, fonts
#                        or style, which would change what the game shows or where, and with the
#                        caller's locale (the scripts' own tools run under C.UTF-8)
#   screenshot FILE      the whole screen into FILE (PNG)
#   board                the board read from a screenshot by BOARDSHOT, its corner at BOARD_X,
#                        BOARD_Y, against the pictures in $WORK/tiles (each pixel BOARD_SCALE
#                        times as wide and high where that is set); fails without a reading
#   whole TEXT           TEXT is a whole board: 20 rows of 30 known cells
#   wait_board BEFORE    waits until the board on the screen is whole and differs from BEFORE;
#                        prints it
#   cell TEXT ROW COL    the mark of one cell of a board read
#   free_move TEXT       "KEY ROW COL": an arrow that moves the player of board TEXT into a free
#                        cell, and that cell (moves wrap at the edges); fails when walled in
#   wait_player TEXT ROW COL  waits until the player stands at (ROW, COL); fails otherwise
#   outer_rect WID       "LEFT TOP WIDTH HEIGHT" of the window with its frame
#   open_menu X Y [WHEN] a right click at (X, Y) opens the game's menu, or the test fails
#   expect_ended_well    the game ends soon (after "Выход") with status 0, or the test fails
#   open_question WID WHERE  Enter twice opens the question box BOX, owned by WID, or the test fails
#   window_gone TITLE    waits up to 5 s until no window titled TITLE shows; returns 1 otherwise
#   escape_answers_box WHERE  Escape closes it with Cancel (no loss box) and the game lives on, or
#                        the test fails
#   enter_gives_up WHERE  Enter answers it with OK: the loss box follows, and Enter closes that
#   own_session_folders  XDG_RUNTIME_DIR and HOME set to folders of their own under WORK
#   start_mutter [ARG...]  a headless mutter (GNOME's compositor) on a 1280 x 1024 monitor, its
#                        Wayland socket $XDG_RUNTIME_DIR/grimstol, its output in $WORK/mutter.log;
#                        WM_PID
set -u
# The game runs under the caller's locale, whatever it is (unset, C, C.UTF-8, ru_RU.UTF-8); the
# tools here read and match the windows' titles in UTF-8 under any of them.
CALLER_LOCALE_UNSET=() CALLER_LOCALE_SET=()
for name in LANG LANGUAGE LC_ALL LC_CTYPE LC_MESSAGES LC_NUMERIC; do
    if [ -n "${!name+set}" ]; then CALLER_LOCALE_SET+=("$name=${!name}"); else CALLER_LOCALE_UNSET+=(-u "$name"); fi
done
export LC_ALL=C.UTF-8
fail() { echo "e2e: $*" >&2; exit 1; }
needs() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "e2e: SKIP: $tool is not installed"; exit 77; }
    done
}

WORK="$(mktemp -d)"
XVFB_PID="" GAME_PID="" WM_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

wait_for_file() {
    for _ in $(seq "$2"); do
        [ -s "$1" ] && return 0
        sleep 0.05
    done
    [ -s "$1" ]
}
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp "${@:2}" 3>"$WORK/display" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    wait_for_file "$WORK/display" 100 || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -n1 "$WORK/display")"
    unset WAYLAND_DISPLAY
    # Under a heavy load the display may take no client yet: waited for.
    if command -v xprop >/dev/null 2>&1; then
        for _ in $(seq 100); do
            xprop -root >/dev/null 2>&1 && return 0
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.05
        done
        xprop -root >/dev/null 2>&1 || fail "Xvfb on $DISPLAY takes no client: $(cat "$WORK/xvfb.log")"
    fi
}

CALLER_QT_SETTINGS="QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
    QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY QT_FONT_DPI
    QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME QT_DEVICE_PIXEL_RATIO QT_USE_PHYSICAL_DPI"
without_caller_qt() {
    local unset=() name
    for name in $CALLER_QT_SETTINGS; do unset+=(-u "$name"); done
    # The second env takes the caller's own -u NAME and NAME=VALUE arguments.
    exec env "${unset[@]}" "${CALLER_LOCALE_UNSET[@]}" "${CALLER_LOCALE_SET[@]}" env "$@"
}

copy_tiles() {
    mkdir "$WORK/tiles" && cp "$1"/*.bmp "$WORK/tiles/" || fail "no tile pictures in $1"
}

start_game() {
    local game="$1" dir="$2"
    shift 2
    (cd "$dir" && without_caller_qt "$game" "$@") &
    GAME_PID=$!
}

screenshot() { import -window root "$1"; }
board() {
    screenshot "$WORK/shot.png" || fail "no screenshot"
    "$BOARDSHOT" "$WORK/shot.png" "$BOARD_X" "$BOARD_Y" "$WORK/tiles" ${BOARD_SCALE:+"$BOARD_SCALE"}
}
whole() { [ "$(wc -l <<<"$1")" -eq 20 ] && [ "$(grep -Ec '^[.#PWREo*]{30}$' <<<"$1")" -eq 20 ]; }
wait_board() {
    local before="$1" now=""
    for _ in $(seq 60); do
        if now="$(board)" && whole "$now" && [ "$now" != "$before" ]; then
            echo "$now"
            return 0
        fi
        sleep 0.1
    done
    echo "$now"
    return 1
}
cell() { awk -v r="$2" -v c="$3" 'NR == r + 1 { print substr($0, c + 1, 1) }' <<<"$1"; }
free_move() {
    local prow pcol move name dr dc r c
    read -r prow pcol < <(awk '{ c = index($0, "P"); if (c) print NR - 1, c - 1 }' <<<"$1")
    for move in "Right 0 1" "Left 0 -1" "Down 1 0" "Up -1 0"; do
        read -r name dr dc <<<"$move"
        r=$(((prow + dr + 20) % 20)) c=$(((pcol + dc + 30) % 30))
        case "$(cell "$1" $r $c)" in
            '.' | '#' | '*') echo "$name $r $c"; return 0 ;;
        esac
    done
    fail "the player at ($prow, $pcol) is walled in:
$1"
}
wait_player() {
    for _ in $(seq 30); do
        [ "$(cell "$(board)" "$1" "$2")" = P ] && return 0
        sleep 0.1
    done
    return 1
}

# The window's own rectangle plus the frame a window manager has put around it.
outer_rect() {
    local info x y w h l=0 r=0 t=0 b=0 extents
    info="$(xwininfo -id "$1")" || return 1
    x="$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")"
    y="$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")"
    w="$(awk '/^ *Width:/ { print $2 }' <<<"$info")"
    h="$(awk '/^ *Height:/ { print $2 }' <<<"$info")"
    extents="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)"
    [ -n "$extents" ] && read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Within TOLERANCE pixels of the screen's centre, frame included.
centred() {
    local left top width height
    read -r left top width height < <(outer_rect "$1")
    local dx=$((2 * left + width - 1280)) dy=$((2 * top + height - 1024))
    [ "${dx#-}" -le $((2 * $2)) ] && [ "${dy#-}" -le $((2 * $2)) ]
}

# window_gone TITLE: waits up to 5 s until no window titled TITLE (a regular expression) shows;
# fails (returns 1) otherwise.
window_gone() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
# The menu is a window of the game's own.
# escape_answers_box WHERE [DETAIL]: Escape closes the question box within 5 s and the game lives
# on, or the test fails, naming WHERE (and DETAIL when the game has ended).
escape_answers_box() {
    xdotool key Escape
    window_gone '^Вы в тупике\?$' || fail "Escape did not answer the box $1"
    kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended $1${2:+: $2}"
    # Cancel: the level goes on, and no loss box follows.
    sleep 0.5
    ! xdotool search --onlyvisible --name '^grimstol$' >/dev/null 2>&1 || fail "Escape gave up the level $1: it answered OK, not Cancel"
}
# enter_gives_up WHERE: Enter answers the question box with OK within 5 s: the box closes and the
# loss box (titled with the program's name) follows, which Enter closes; or the test fails.
enter_gives_up() {
    local loss
    xdotool key Return
    window_gone '^Вы в тупике\?$' || fail "Enter did not answer the box $1"
    loss="$(timeout 5 xdotool search --sync --onlyvisible --name '^grimstol$' | head -n1)"
    [ -n "$loss" ] || fail "Enter did not give up the level $1: it answered Cancel, not OK"
    xdotool windowactivate --sync "$loss" 2>/dev/null
    xdotool key Return
    window_gone '^grimstol$' || fail "Enter did not close the loss box $1"
    kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended $1"
}
own_session_folders() {
    mkdir -m 0700 "$WORK/runtime" "$WORK/home"
    export XDG_RUNTIME_DIR="$WORK/runtime" HOME="$WORK/home"
}
start_mutter() {
    own_session_folders
    unset DISPLAY WAYLAND_DISPLAY
    mutter --headless --wayland "$@" --virtual-monitor 1280x1024 --wayland-display grimstol >"$WORK/mutter.log" 2>&1 &
    WM_PID=$!
}
# open_question WINDOW WHERE: Enter twice in the game's window WINDOW, which has the keyboard,
# opens the give-up question; sets BOX to it and fails (naming WHERE) unless it belongs to WINDOW.
open_question() {
    xdotool key Return
    sleep 0.5
    xdotool key Return
    BOX="$(timeout 10 xdotool search --sync --onlyvisible --name '^Вы в тупике\?$' | head -n1)"
    [ -n "$BOX" ] || fail "no question box $2"
    local owner
    owner="$(xprop -id "$BOX" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')"
    [ -n "$owner" ] && [ "$((owner))" -eq "$1" ] || fail "$2 the box is transient for '$owner', not for the window $1"
}
game_windows() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | wc -l; }
open_menu() {
    local before
    before="$(game_windows)"
    # --sync waits for the pointer to move, which it never does when it is already there.
    xdotool mousemove "$(($1 + 1))" "$2" mousemove --sync "$1" "$2" click 3
    for _ in $(seq 50); do
        [ "$(game_windows)" -gt "$before" ] && return 0
        sleep 0.1
    done
    fail "the right click opened no menu${3:+ $3}"
}

expect_ended_well() {
    for _ in $(seq 100); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the program is still running after Выход"
    local status=0
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    [ "$status" -eq 0 ] || fail "exit status $status"
}
