#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The real program under a headless sway, natively on Wayland or (--xwayland) through XWayland,
# played with a keyboard and a pointer of sway's seat: the welcome picture, Enter draws the
# board, an arrow moves the player, a right click opens the menu and "сложность" its submenu,
# a second Enter opens the question box, which belongs to the main
# window (its xdg_toplevel parent, or WM_TRANSIENT_FOR), made fullscreen by sway comes back to its
# size, stays drawn over the main window made
# fullscreen after a click on that window, keeps the window open through a close request, and
# natively takes Escape from the main window that kept the keyboard (Cancel: no loss box) and,
# asked again, Enter after a click on the main window (OK: the loss box follows); answered, it
# lets "Выход" end the program with status 0. Nothing on standard error is Qt's
# platform complaining.
#   run_wayland.sh GRIMSTOL BOARDSHOT VPOINTER ASSETDIR [--xwayland] [--shots DIR]
# VPOINTER is the pointer client ("none" where it could not be built). With --shots the
# screenshots of each step are kept in DIR. Exits 77 (skipped) without sway and its tools.
set -u
GAME="$(readlink -f "$1")" BOARDSHOT="$(readlink -f "$2")" VPOINTER="$3" ASSETS="$(readlink -f "$4")"
shift 4
XWAYLAND="" SHOTS=""
while [ $# -gt 0 ]; do
    case "$1" in
        --xwayland) XWAYLAND=1; shift ;;
        --shots) SHOTS="$(readlink -f "$2")"; shift 2 ;;
        *) echo "e2e: unknown argument $1" >&2; exit 2 ;;
    esac
done

HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
. "$HERE/sway_session.sh"
needs sway swaymsg grim wtype jq convert compare
[ -x "$VPOINTER" ] || { echo "e2e: SKIP: the pointer client was not built (libwayland-dev is missing)"; exit 77; }
if [ -n "$XWAYLAND" ]; then
    needs Xwayland xprop xdotool
    [ "$(id -u)" -eq 0 ] && needs xhost
    start_sway xwayland "$VPOINTER"
    ON="XWayland"
else
    start_sway "$VPOINTER"
    ON="Wayland"
fi

copy_tiles "$ASSETS" && mkdir -m 0700 "$WORK/runtime"
ERR="$WORK/game.err"
# The game's runtime folder is its own: sway's belongs to sway's user.
if [ -n "$XWAYLAND" ]; then
    start_game env "$WORK/tiles" -u WAYLAND_DISPLAY -u XAUTHORITY QT_QPA_PLATFORM=xcb DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR="$WORK/runtime" "$GAME" 2>"$ERR" 7>&- 8>&-
else
    # The client's requests and events go to standard error too, each line stamped "[time]".
    start_game env "$WORK/tiles" -u DISPLAY -u XAUTHORITY QT_QPA_PLATFORM=wayland \
        WAYLAND_DISPLAY="$WAYLAND_DISPLAY" WAYLAND_DEBUG=client XDG_RUNTIME_DIR="$WORK/runtime" \
        "$GAME" 2>"$ERR" 7>&- 8>&-
fi
keep() { [ -z "$SHOTS" ] || { mkdir -p "$SHOTS" && cp "$WORK/shot.png" "$SHOTS/$1.png"; }; }
[ -z "$SHOTS" ] || trap 'mkdir -p "$SHOTS"; cp "$ERR" "$SHOTS/stderr.txt"; sway_cleanup' EXIT
alive() { kill -0 "$GAME_PID" 2>/dev/null; }

MAIN_TITLE="Form1" BOX_TITLE="Вы в тупике?"
read -r MAIN MX MY _ _ _ MAIN_XID _ <<<"$(wait_view "$MAIN_TITLE")"
place_board() {
    read -r _ MX MY _ _ _ _ _ <<<"$(view "$MAIN_TITLE")"
    BOARD_X=$((MX + 80)) BOARD_Y=$MY
}
place_board
# The pointer comes into the window first where it hides nothing of the board: Xwayland sets up
# its pointer devices at the first entry, and a click straight after it can go unseen by Qt.
point move $((MX + 40)) $((MY + 500))

# The welcome picture fills the board's rectangle, pixel for pixel (its stored record is
# "TBitmap", a byte count, then the BMP file).
tail -c +13 "$ASSETS/welcome.picture" >"$WORK/welcome.bmp"
DIFFERENT=""
for _ in $(seq 50); do
    # sway may still be placing the new window.
    place_board
    screenshot "$WORK/shot.png" || fail "no screenshot"
    convert "$WORK/shot.png" -crop "900x600+$BOARD_X+$BOARD_Y" +repage "$WORK/board.png" || fail "cannot crop the screenshot"
    DIFFERENT="$(compare -metric AE "$WORK/welcome.bmp" "$WORK/board.png" null: 2>&1)"
    [ "$DIFFERENT" = 0 ] && break
    sleep 0.1
done
[ "$DIFFERENT" = 0 ] || fail "the welcome picture is not shown at ($BOARD_X, $BOARD_Y) ($DIFFERENT pixels differ)"
keep welcome
BEFORE="$(board)"

keys Return
FIRST="$(wait_board "$BEFORE")" || fail "no board after Enter:
$FIRST"
keep board
MOVE="$(free_move "$FIRST")" || exit 1
read -r KEY TROW TCOL <<<"$MOVE"
keys "$KEY"
wait_player "$TROW" "$TCOL" || fail "$KEY did not move the player to ($TROW, $TCOL)"

# Menus are popups: xdg_popup on Wayland, windows of their own under X.
if [ -n "$XWAYLAND" ]; then
    menus() { game_windows; }
else
    menus() { grep -c -- '-> xdg_surface@[0-9]*\.get_popup(' "$ERR"; }
fi
wait_menus() {
    for _ in $(seq "$2"); do
        [ "$(menus)" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# Through XWayland, Qt now and then takes no press at all from the pointer of sway's seat, for
# the whole run (one run in ten or twenty under load; a press through XTEST, inside the X server,
# still reaches it). The round then clicks through XTEST and says so.
right_click_menu() {
    local before
    before="$(menus)"
    click $((BOARD_X + 300)) $((BOARD_Y + 200)) right
    wait_menus $((before + 1)) 30 && return 0
    [ -n "$XWAYLAND" ] || fail "the right click opened no menu $1"
    echo "e2e: Qt took no press from sway's pointer through XWayland $1; the click again through XTEST"
    xdotool mousemove $((BOARD_X + 300)) $((BOARD_Y + 200)) click 3
    wait_menus $((before + 1)) 30 || fail "the right click opened no menu $1, through sway's pointer or XTEST"
    point move 1279 1023
}
right_click_menu "on the board"
# "сложность" is the third item, after "Выход" and "Новая игра"; Right opens its submenu.
BEFORE_SUBMENU="$(menus)"
keys Down Down Down Right
wait_menus $((BEFORE_SUBMENU + 1)) 50 || fail "\"сложность\" opened no submenu"
screenshot "$WORK/shot.png" && keep submenu
# Escape closes the submenu, then the menu.
keys Escape Escape
CLOSED="$(wait_board "")" || fail "the board is not whole once the menus are closed:
$CLOSED"

keys Return
read -r BOX BX BY BW BH _ BOX_XID _ <<<"$(wait_view "$BOX_TITLE")"
screenshot "$WORK/shot.png" && keep box
if [ -n "$XWAYLAND" ]; then
    OWNER="$(xprop -id "$BOX_XID" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')"
    [ -n "$OWNER" ] && [ $((OWNER)) -eq "$MAIN_XID" ] \
        || fail "the question box's WM_TRANSIENT_FOR is ${OWNER:-unset}, not the main window $(printf '0x%x' "$MAIN_XID")"
    OWNED="WM_TRANSIENT_FOR $OWNER, the main window"
else
    # The toplevels by their latest titles and parents (ids are reused once destroyed).
    read -r BOX_TOPLEVEL PARENT MAIN_TOPLEVEL < <(awk -v main="$MAIN_TITLE" -v box="$BOX_TITLE" '
        /-> xdg_surface@[0-9]+\.get_toplevel\(/ {
            id = $0; sub(/.*new id /, "", id); sub(/\).*/, "", id); title[id] = ""; parent[id] = "none" }
        /-> xdg_toplevel@[0-9]+\.set_title\(/ {
            id = $0; sub(/^[^>]*> /, "", id); sub(/\.set_title.*/, "", id)
            t = $0; sub(/.*set_title\("/, "", t); sub(/"\)$/, "", t); title[id] = t }
        /-> xdg_toplevel@[0-9]+\.set_parent\(/ {
            id = $0; sub(/^[^>]*> /, "", id); sub(/\.set_parent.*/, "", id)
            p = $0; sub(/.*set_parent\(/, "", p); sub(/\)$/, "", p); parent[id] = p }
        END {
            for (id in title) { if (title[id] == box) b = id; if (title[id] == main) m = id }
            print (b ? b : "none"), (b ? parent[b] : "none"), (m ? m : "none") }' "$ERR")
    [ "$PARENT" = "$MAIN_TOPLEVEL" ] && [ "$PARENT" != none ] \
        || fail "the question box's xdg_toplevel ($BOX_TOPLEVEL) has the parent $PARENT, not the main window's $MAIN_TOPLEVEL"
    OWNED="set_parent($PARENT), the main window's xdg_toplevel"
fi

# Made fullscreen by sway, the box comes back to its size at once.
swaymsg "[con_id=$BOX] fullscreen enable" >/dev/null || fail "sway did not make the box fullscreen"
BOX_BACK=""
for _ in $(seq 50); do
    read -r _ _ _ NOW_W NOW_H NOW_FULL _ _ <<<"$(view "$BOX_TITLE")"
    [ "${NOW_FULL:-}" = 0 ] && [ "${NOW_W:-} ${NOW_H:-}" = "$BW $BH" ] && { BOX_BACK=1; break; }
    sleep 0.1
done
alive || fail "the program ended once sway made the box fullscreen"
[ -n "$BOX_BACK" ] || fail "the box made fullscreen by sway did not come back to ${BW}x$BH: $(view "$BOX_TITLE")"

sleep 0.5
# sway keeps the dialogs of a fullscreen window above it, and only those.
swaymsg "[con_id=$MAIN] fullscreen enable" >/dev/null || fail "sway did not make the window fullscreen"
for _ in $(seq 50); do
    read -r _ _ _ _ _ FULLSCREEN _ _ <<<"$(view "$MAIN_TITLE")"
    [ "$FULLSCREEN" = 1 ] && break
    sleep 0.1
done
[ "$FULLSCREEN" = 1 ] || fail "the main window did not become fullscreen"
place_board
read -r BOX BX BY BW BH _ _ _ <<<"$(view "$BOX_TITLE")"
click $((BOARD_X + 15)) $((BOARD_Y + 15)) left
# Every cell wholly under the box shows the box; the board around it is drawn.
READ="$(board)" || fail "cannot read the board under the fullscreen window"
keep fullscreen-click
read -r UNDER COVERED AROUND < <(awk -v bx=$((BX - BOARD_X)) -v by=$((BY - BOARD_Y)) -v bw="$BW" -v bh="$BH" '{
    for (c = 0; c < 30; ++c) {
        x = c * 30; y = (NR - 1) * 30; m = substr($0, c + 1, 1)
        if (x >= bx && x + 30 <= bx + bw && y >= by && y + 30 <= by + bh) { ++under; if (m == "?") ++covered }
        else if (x + 30 <= bx || x >= bx + bw || y + 30 <= by || y >= by + bh) { if (m != "?") ++around }
    } } END { print under + 0, covered + 0, around + 0 }' <<<"$READ")
[ "$UNDER" -gt 0 ] || fail "the question box ${BW}x$BH at ($BX, $BY) lies over no whole cell of the board at ($BOARD_X, $BOARD_Y)"
[ "$COVERED" -eq "$UNDER" ] || fail "after a click on the fullscreen main window the question box is not drawn over it: $((UNDER - COVERED)) of the $UNDER cells under the box show the board:
$READ"
[ "$AROUND" -ge 500 ] || fail "the fullscreen main window is not drawn around the box ($AROUND cells read):
$READ"

# A close request while the box is open changes nothing.
swaymsg "[con_id=$MAIN] kill" >/dev/null || fail "sway sent no close request"
if [ -z "$XWAYLAND" ]; then
    for _ in $(seq 50); do
        grep -q "] $MAIN_TOPLEVEL\.close()" "$ERR" && break
        sleep 0.1
    done
    grep -q "] $MAIN_TOPLEVEL\.close()" "$ERR" || fail "the main window got no close event"
fi
# The program answers a close request at once; for a while after it, all stays.
for _ in $(seq 15); do
    alive || fail "the program ended on a close request while the question box was open"
    [ -n "$(view "$MAIN_TITLE")" ] || fail "the main window closed on a close request while the question box was open"
    [ -n "$(view "$BOX_TITLE")" ] || fail "the question box closed on a close request to the main window"
    sleep 0.1
done

# Cancel goes on with the level. Natively, sway leaves the keyboard on the main window clicked
# (it marks the box urgent instead of handing it over): Escape there answers the box all the same.
if [ -n "$XWAYLAND" ]; then
    swaymsg "[con_id=$BOX] focus" >/dev/null
    KEYBOARD="the box"
else
    KEYBOARD="$(swaymsg -t get_tree | jq -r '.. | objects | select(.focused? == true) | .name')"
    [ "$KEYBOARD" = "$MAIN_TITLE" ] || echo "e2e: sway gave the keyboard to '$KEYBOARD', not to the main window clicked"
fi
keys Escape
for _ in $(seq 50); do
    [ -z "$(view "$BOX_TITLE")" ] && break
    sleep 0.1
done
[ -z "$(view "$BOX_TITLE")" ] || fail "Escape did not answer the question box"
alive && [ -n "$(view "$MAIN_TITLE")" ] || fail "the main window is gone once the box was answered"
AFTER="$(wait_board "")" || fail "the board is not whole once the box was answered:
$AFTER"

# Cancel: no loss box. Asked again, a click on the main window, then Enter: the box takes it as OK,
# and the loss box (titled with the program's name) follows.
sleep 0.3
[ -z "$(view grimstol)" ] || fail "Escape gave up the level: it answered OK, not Cancel"
keys Return
wait_view "$BOX_TITLE" >/dev/null
sleep 0.3
click $((BOARD_X + 15)) $((BOARD_Y + 15)) left
sleep 0.3
keys Return
for _ in $(seq 50); do
    [ -z "$(view "$BOX_TITLE")" ] && break
    sleep 0.1
done
[ -z "$(view "$BOX_TITLE")" ] || fail "Enter after a click on the main window did not answer the question box"
wait_view grimstol >/dev/null || exit 1
keys Return
for _ in $(seq 50); do
    [ -z "$(view grimstol)" ] && break
    sleep 0.1
done
[ -z "$(view grimstol)" ] || fail "Enter did not close the loss box"
alive || fail "the program ended once the level was given up"

right_click_menu "after the box was answered"
# "Выход" is the first item.
keys Down Return
expect_ended_well

# Qt's platform plugin has nothing to complain of; anything else the program printed is shown.
OWN="$(grep -v '^\[ *[0-9][0-9.]*\] ' "$ERR")"
grep -q 'qt\.qpa' <<<"$OWN" && fail "Qt's platform plugin complained on standard error:
$(grep 'qt\.qpa' <<<"$OWN")"
[ -z "$OWN" ] || printf 'e2e: the program wrote on standard error:\n%s\n' "$OWN"
echo "e2e: on $ON under sway the welcome picture, the board, $KEY, the menu and its submenu; the question box ($OWNED) stayed drawn over the fullscreen window after a click on it and through a close request; Escape with the keyboard on $KEYBOARD answered it with Cancel, and asked again, after a click on the main window, Enter answered OK; Выход ended with status 0"
