# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Sourced by the native Wayland rounds that read the program's own protocol log (WAYLAND_DEBUG=client
# on its standard error, in the file LOG names). Objects are looked up as they were last made:
# the compositor hands a destroyed object's number out again.
#   wait_log PATTERN COUNT   waits until LOG holds PATTERN (an extended regular expression) COUNT
#                            times; fails (returns 1) after 5 s
#   made_from NEW            the object that the request naming NEW (xdg_toplevel@N,
#                            xdg_surface@N) made it from
#   surface_of XDG_SURFACE   the wl_surface an xdg_surface was made for
#   toplevel_titled TITLE N  the Nth xdg_toplevel given that title
#   window_size XDG_SURFACE  "WIDTH HEIGHT" the window last gave itself, frame included
wait_log() {
    for _ in $(seq 100); do
        [ "$(grep -cE -- "$1" "$LOG")" -ge "$2" ] && return 0
        sleep 0.05
    done
    return 1
}
made_from() { sed -n "s/.*-> \([a-z_0-9]*@[0-9]*\)\.[a-z_]*(new id $1[,)].*/\1/p" "$LOG" | tail -n1; }
surface_of() { sed -n "s/.*get_xdg_surface(new id $1, \(wl_surface@[0-9]*\)).*/\1/p" "$LOG" | tail -n1; }
toplevel_titled() { sed -n "s/.*-> \(xdg_toplevel@[0-9]*\)\.set_title(\"$1\").*/\1/p" "$LOG" | sed -n "${2}p"; }
window_size() { sed -n "s/.*-> $1\.set_window_geometry(0, 0, \([0-9]*\), \([0-9]*\)).*/\1 \2/p" "$LOG" | tail -n1; }
