// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "platform/displayserver.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

#include <cstdlib>

namespace grimstol {

namespace {

// A variable set to an empty string counts as not set, the same as null.
bool Given(const char* value) { return value && *value; }

// XDG_CURRENT_DESKTOP lists names split by colons ("ubuntu:GNOME").
bool NamesGnome(const char* desktops) {
    if (!desktops) return false;
    const QByteArrayList names = QByteArray(desktops).split(':');
    for (const QByteArray& name : names) {
        // Whole names are compared: "ubuntu:GNOME" matches at its second name, "GNOME-Classic"
        // alone does not.
        if (name.compare("GNOME", Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace

std::string PlatformFor(const std::function<const char*(const char*)>& read) {
    if (Given(read("QT_QPA_PLATFORM"))) return {};
    // A null session type makes an empty QByteArray, which simply compares unequal.
    const bool wayland = Given(read("WAYLAND_DISPLAY")) || QByteArray(read("XDG_SESSION_TYPE")) == "wayland";
    const bool gnome = NamesGnome(read("XDG_CURRENT_DESKTOP")) || NamesGnome(read("XDG_SESSION_DESKTOP"));
    // GNOME on Wayland without DISPLAY falls through to the list below, since XWayland has no
    // display to offer there.
    if (!wayland || (gnome && Given(read("DISPLAY")))) return "xcb";
    return "wayland;xcb";
}

void ChooseDisplayServer() {
    const std::string platform = PlatformFor([](const char* name) { return std::getenv(name); });
    // Empty means QT_QPA_PLATFORM already holds a value, which stays untouched.
    if (!platform.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
}

}  // namespace grimstol
