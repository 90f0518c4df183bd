# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The whole screen of the KWin session of this D-Bus session into a PNG file, through KWin's
# screenshot interface (KWin started with KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1).
#   python3 kwin_shot.py FILE.png
import os
import subprocess
import sys

from gi.repository import Gio, GLib

read_end, write_end = os.pipe()
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
fds = Gio.UnixFDList.new()
handle = fds.append(write_end)
os.close(write_end)
reply, _ = bus.call_with_unix_fd_list_sync(
    "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureActiveScreen",
    GLib.Variant("(a{sv}h)", ({"include-cursor": GLib.Variant("b", True)}, handle)),
    GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10000, fds, None)
info = reply.unpack()[0]
width, height, stride = info["width"], info["height"], info["stride"]
# The list of descriptors keeps a copy of the pipe's end open: the image is read by its size.
pixels = bytearray()
with os.fdopen(read_end, "rb") as pipe:
    while len(pixels) < stride * height:
        chunk = pipe.read(stride * height - len(pixels))
        if not chunk:
            break
        pixels += chunk
rows = b"".join(bytes(pixels[y * stride:y * stride + 4 * width]) for y in range(height))
subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "bgra:-", sys.argv[1]], input=rows, check=True)
