# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Keys and the pointer of the mutter of this D-Bus session, through one remote-desktop session,
# one command a line from standard input:
#   key NAME       presses and releases an X keysym (Return, Escape, Up, Shift_L, ...)
#   move DX DY     moves the pointer by DX, DY (mutter keeps it on the screen)
#   click          presses and releases the left button
# It answers each line with "ok" once mutter has taken it.
#   python3 mutter_input.py
import sys
import time

from gi.repository import Gio, GLib

KEYSYMS = {"Return": 0xFF0D, "Escape": 0xFF1B, "Tab": 0xFF09, "Left": 0xFF51, "Up": 0xFF52,
           "Right": 0xFF53, "Down": 0xFF54, "Shift_L": 0xFFE1}
LEFT_BUTTON = 0x110  # BTN_LEFT of the Linux input codes

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
service = "org.gnome.Mutter.RemoteDesktop"


def call(path, interface, method, args=None):
    bus.call_sync(service, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 5000, None)


# mutter offers the interface a moment after its Wayland socket.
for attempt in range(100):
    try:
        reply = bus.call_sync(service, "/org/gnome/Mutter/RemoteDesktop", service, "CreateSession", None,
                              GLib.VariantType("(o)"), Gio.DBusCallFlags.NONE, 5000, None)
        break
    except GLib.Error:
        if attempt == 99:
            raise
        time.sleep(0.1)
session = reply.unpack()[0]
inside = service + ".Session"
call(session, inside, "Start")
print("ok", flush=True)
for line in sys.stdin:
    word = line.split()
    if not word:
        continue
    if word[0] == "key":
        for pressed in (True, False):
            call(session, inside, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (KEYSYMS[word[1]], pressed)))
    elif word[0] == "move":
        call(session, inside, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (float(word[1]), float(word[2]))))
    elif word[0] == "click":
        for pressed in (True, False):
            call(session, inside, "NotifyPointerButton", GLib.Variant("(ib)", (LEFT_BUTTON, pressed)))
    else:
        sys.exit("unknown command: " + line.strip())
    print("ok", flush=True)
call(session, inside, "Stop")
