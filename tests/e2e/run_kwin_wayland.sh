#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The real program natively on Wayland under a headless KWin: Enter starts a level, Enter asks
# whether to give up; the question box belongs to the main window and has the keyboard; after a
# click on the main window beside it the box has the keyboard back, and Escape answers it; a box
# minimised by KWin comes back, shown and active, once the main window is activated, and Escape
# answers it; the program is alive all along.
#   run_kwin_wayland.sh GRIMSTOL KWININPUT ASSETDIR [SHOTDIR]
# KWININPUT is the input client ("none" where it could not be built). With SHOTDIR, KWin's view of
# each step is kept there. Exits 77 (skipped) without KWin, D-Bus or the client, or where KWin
# does not start.
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/dbus_session.sh"
. "$HERE/xvfb_session.sh"
GAME="$(readlink -f "$1")" INPUT="$2" ASSETS="$(readlink -f "$3")" SHOTS="${4:-}"
needs kwin_wayland dbus-send
[ -x "$INPUT" ] || { echo "e2e: SKIP: the input client was not built (libwayland-dev or plasma-wayland-protocols is missing)"; exit 77; }

# kwin_wayland carries a file capability, which exec refuses in a container: a plain copy runs.
own_session_folders
cp "$(command -v kwin_wayland)" "$WORK/kwin_wayland"
KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES="kwin_scripting=true" \
    "$WORK/kwin_wayland" --virtual --width 1280 --height 1024 --socket grimstol --no-lockscreen \
    >"$WORK/kwin.log" 2>&1 &
WM_PID=$!
for _ in $(seq 200); do
    [ -S "$XDG_RUNTIME_DIR/grimstol" ] && dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && break
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.1
done
if ! [ -S "$XDG_RUNTIME_DIR/grimstol" ] || ! kill -0 "$WM_PID" 2>/dev/null; then
    echo "e2e: SKIP: KWin did not start here: $(tail -n 5 "$WORK/kwin.log")"
    exit 77
fi
export WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/grimstol"

# KWin's own view of the windows, through a script it runs: one line per window,
# "CAPTION|MINIMISED|ACTIVE|TRANSIENT FOR|X Y WIDTH HEIGHT".
kwin_run() {
    # Each script its own name, also from a subshell.
    local name="grimstol$(date +%s%N)"
    local marker="$name:"
    sed "s/OUT/$marker/g" >"$WORK/$name.js"
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript \
        string:"$WORK/$name.js" string:"$name" >/dev/null || fail "KWin did not load a script"
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
    for _ in $(seq 20); do
        grep -q "js: $marker" "$WORK/kwin.log" && break
        sleep 0.05
    done
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript \
        string:"$name" >/dev/null
    sed -n "s/^js: $marker//p" "$WORK/kwin.log"
}
windows() {
    kwin_run <<'JS'
const all = workspace.clientList();
for (let i = 0; i < all.length; ++i) {
    const c = all[i], g = c.frameGeometry;
    print("OUT" + c.caption + "|" + c.minimized + "|" + (workspace.activeClient === c) + "|" +
          (c.transientFor ? c.transientFor.caption : "") + "|" + g.x + " " + g.y + " " + g.width + " " + g.height);
}
print("OUT.");
JS
}
window() { windows | awk -F'|' -v t="$1" '$1 == t'; }
wait_window() {
    local line=""
    for _ in $(seq 100); do
        line="$(window "$1")"
        [ -n "$line" ] && { echo "$line"; return 0; }
        sleep 0.1
    done
    return 1
}
wait_gone() {
    for _ in $(seq 50); do
        [ -z "$(window "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}
wait_active() {
    for _ in $(seq 50); do
        [ "$(window "$1" | cut -d'|' -f2,3)" = "false|true" ] && return 0
        sleep 0.1
    done
    return 1
}
on_window() {  # TITLE JS: runs JS with c the window titled TITLE
    kwin_run <<JS
const all = workspace.clientList();
for (let i = 0; i < all.length; ++i) { const c = all[i]; if (c.caption === "$1") { $2 } }
print("OUT.");
JS
}

# One input client for the whole round; a command returns once KWin has taken it.
coproc INPUTS { "$INPUT"; }
INPUT_PID="$INPUTS_PID"
trap 'kill "$INPUT_PID" 2>/dev/null; cleanup' EXIT
send() {
    local reply
    echo "$1" >&"${INPUTS[1]}"
    read -r -t 5 reply <&"${INPUTS[0]}" && [ "$reply" = ok ] || fail "KWin did not take '$1'"
}
key() { send "key $1"; sleep 0.2; }
click() { send "move $1 $2"; send "press left"; send "release left"; sleep 0.3; }
shot() {
    [ -n "$SHOTS" ] || return 0
    mkdir -p "$SHOTS"
    timeout 20 /usr/bin/python3 "$HERE/kwin_shot.py" "$SHOTS/$1.png" 2>"$WORK/shot.err" || echo "e2e: no screenshot $1: $(tail -n 1 "$WORK/shot.err")"
}

copy_tiles "$ASSETS"
start_game env "$WORK/tiles" -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
    XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "$GAME" 2>"$WORK/game.err"
alive() { kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended $1: $(cat "$WORK/game.err")"; }
MAIN="$(wait_window Form1)" || fail "the main window did not appear"
read -r MX MY MW MH <<<"$(cut -d'|' -f5 <<<"$MAIN")"
wait_active Form1 || on_window Form1 'workspace.activeClient = c;' >/dev/null
wait_active Form1 || fail "the main window is not active: $(windows)"
shot welcome

BOX_TITLE="Вы в тупике?"
key 28
sleep 0.5
key 28
BOX="$(wait_window "$BOX_TITLE")" || fail "no question box after Enter, Enter: $(windows)"
[ "$(cut -d'|' -f4 <<<"$BOX")" = Form1 ] || fail "the question box does not belong to the main window: $BOX"
wait_active "$BOX_TITLE" || fail "the question box does not have the keyboard: $(windows)"
read -r BX BY BW BH <<<"$(cut -d'|' -f5 <<<"$BOX")"
shot box

# A click on the main window beside the box: the activation comes back to the box.
CX=$((MX + 40)) CY=$((MY + MH - 40))
[ "$CY" -lt "$BY" ] || [ "$CY" -ge $((BY + BH)) ] || [ "$CX" -lt "$BX" ] || [ "$CX" -ge $((BX + BW)) ] \
    || fail "the place to click ($CX, $CY) lies under the box ($BX $BY $BW $BH)"
click "$CX" "$CY"
wait_active "$BOX_TITLE" || fail "after a click on the main window the box does not have the keyboard back: $(windows)"
shot after-click
key 1
wait_gone "$BOX_TITLE" || fail "Escape did not answer the box after a click on the main window: $(windows)"
alive "once the box was answered"
# Cancel: the level goes on, and no loss box follows.
sleep 0.5
[ -z "$(window grimstol)" ] || fail "Escape after a click on the main window gave up the level: it answered OK, not Cancel"

# Minimised by KWin, the box comes back when its window is activated (KWin activates the window
# as it minimises the box, so the box comes back at once).
key 28
wait_window "$BOX_TITLE" >/dev/null || fail "no question box after Enter: $(windows)"
wait_active "$BOX_TITLE" || fail "the second question box does not have the keyboard: $(windows)"
MINIMISED="$(on_window "$BOX_TITLE" 'c.minimized = true; print("OUT" + c.minimized);' | head -n1)"
[ "$MINIMISED" = true ] || fail "KWin did not minimise the box: $(windows)"
shot minimised
on_window Form1 'workspace.activeClient = c;' >/dev/null
wait_active "$BOX_TITLE" || fail "the minimised box did not come back active when the main window was activated: $(windows)"
shot back
key 1
wait_gone "$BOX_TITLE" || fail "Escape did not answer the box that came back: $(windows)"
alive "once the box that came back was answered"

# Asked again, a click on the main window, then Enter: the box takes it as OK, and the loss box
# (titled with the program's name) follows.
key 28
wait_window "$BOX_TITLE" >/dev/null || fail "no question box after Enter: $(windows)"
wait_active "$BOX_TITLE" || fail "the third question box does not have the keyboard: $(windows)"
click "$CX" "$CY"
key 28
wait_gone "$BOX_TITLE" || fail "Enter did not answer the box after a click on the main window: $(windows)"
wait_window grimstol >/dev/null || fail "Enter after a click on the main window did not give up the level: it answered Cancel, not OK: $(windows)"
alive "once the level was given up"
echo "e2e: under KWin on Wayland the box ($BW x $BH at $BX, $BY over the main window at $MX, $MY) belonged to the main window, had the keyboard back after a click on the main window and took Escape; minimised, it came back active when the main window was activated, and took Escape; Escape answered Cancel and Enter OK"
