#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Started where no display can be opened, the program says why in one line on standard error and
# ends with status 1, without a core dump (a library's own line may stand before it): with no display named, with one that nobody serves,
# with a Wayland socket where no compositor listens, and with Qt's Wayland plugin missing.
#   run_no_display.sh GRIMSTOL XCB_PLUGIN
# XCB_PLUGIN is Qt's X11 platform plugin; the Wayland plugin, when installed, lies beside it.
set -u
GAME="$(readlink -f "$1")" XCB_PLUGIN="$(readlink -f "$2")"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
ulimit -c unlimited 2>/dev/null

# run EXPECTED ENV-ARGUMENT...: EXPECTED is the whole line's cause, after the program's name;
# the arguments are env's, its -u NAME before its NAME=VALUE. LIBRARY_SAYS is a line a library
# writes itself before it (libwayland, on a missing runtime folder).
run() {
    local expected="$1"
    shift
    (cd "$WORK" && without_caller_qt -u XDG_SESSION_TYPE "$@" "${RUN_GAME:-$GAME}") >"$WORK/out" 2>"$WORK/err" </dev/null
    local status=$?
    [ "$status" -eq 1 ] || fail "status $status, not 1 ($*): $(cat "$WORK/err")"
    [ ! -s "$WORK/out" ] || fail "wrote to standard output: $(cat "$WORK/out")"
    local lines=1
    [ -n "${LIBRARY_SAYS:-}" ] && lines=2
    [ "$(wc -l <"$WORK/err")" -eq "$lines" ] || fail "not $lines line(s) on standard error ($*):
$(cat "$WORK/err")"
    [ -z "${LIBRARY_SAYS:-}" ] || [ "$(head -n1 "$WORK/err")" = "$LIBRARY_SAYS" ] || fail "not the library's line first ($*):
$(cat "$WORK/err")"
    [ "$(tail -n1 "$WORK/err")" = "grimstol: cannot open the display: $expected" ] || fail "unexpected message ($*): $(cat "$WORK/err")"
    ! ls "$WORK" | grep -q '^core' || fail "left a core file ($*)"
    cat "$WORK/err"
}
run "no X display (DISPLAY not set)" -u DISPLAY -u WAYLAND_DISPLAY
# A display number far above any server's.
run "no X display (the X server at :9876 refused the connection)" -u WAYLAND_DISPLAY DISPLAY=:9876

# A Wayland socket where nothing listens, named by its path and by its name in XDG_RUNTIME_DIR.
if [ -e "$(dirname "$XCB_PLUGIN")/libqwayland-generic.so" ]; then
    run "no Wayland compositor at $WORK/wayland-9; no X display (DISPLAY not set)" -u DISPLAY WAYLAND_DISPLAY="$WORK/wayland-9"
    run "no Wayland compositor at $WORK/wayland-9; no X display (the X server at :9876 refused the connection)" \
        DISPLAY=:9876 WAYLAND_DISPLAY=wayland-9 XDG_RUNTIME_DIR="$WORK"
    # The session says Wayland, and libwayland itself complains of the missing runtime folder.
    LIBRARY_SAYS="error: XDG_RUNTIME_DIR is invalid or not set in the environment." run "no Wayland compositor at wayland-0 (XDG_RUNTIME_DIR not set); no X display (DISPLAY not set)" \
        -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR XDG_SESSION_TYPE=wayland
else
    echo "e2e: Qt's Wayland plugin is not installed here: the missing plugin is the only Wayland case"
fi

# Qt's plugins as a system without qt6-wayland has them: the program beside a qt.conf that
# points at a plugin folder holding only the X11 plugin.
mkdir -p "$WORK/bin" "$WORK/plugins/platforms"
cp "$GAME" "$WORK/bin/grimstol"
ln -s "$XCB_PLUGIN" "$WORK/plugins/platforms/"
printf '[Paths]\nPlugins = %s\n' "$WORK/plugins" >"$WORK/bin/qt.conf"
RUN_GAME="$WORK/bin/grimstol" run \
    "Qt's Wayland plugin is missing (install the Debian package qt6-wayland); no X display (DISPLAY not set)" \
    -u DISPLAY WAYLAND_DISPLAY=wayland-0
echo "e2e: without a display the program ended with status 1 and one line on standard error naming the cause"
