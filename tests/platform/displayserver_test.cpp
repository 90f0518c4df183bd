// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The display servers the program asks Qt to try, by the session it starts in.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/displayserver.h"

namespace grimstol {
namespace {

using TEnvironment = std::map<std::string, std::string>;

// Asks PlatformFor for its choice with the map standing in for the process environment. A name
// that is absent gives null, as getenv does; a present one gives a pointer into the map's own
// string, so the map must stay alive and unchanged during the call. The answer comes back as
// std::string, so the checks compare text and not pointers.
std::string ChosenIn(const TEnvironment& environment) {
    return PlatformFor([&](const char* name) -> const char* {
        const auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    });
}

TEST(DisplayServer, WaylandFirstWhereTheSessionIsOneButGnomeRunsThroughXWaylandUnlessThePlayerNamesAPlatform) {
    // The starting point of every case: both signs of a Wayland session, an X display and GNOME as
    // the desktop. A case lists only what differs from it. Taking away DISPLAY alone, for example,
    // turns "xcb" into "wayland;xcb" although the desktop is still GNOME.
    const TEnvironment gnomeWayland{{"XDG_CURRENT_DESKTOP", "GNOME"},
                                    {"XDG_SESSION_TYPE", "wayland"},
                                    {"WAYLAND_DISPLAY", "wayland-0"},
                                    {"DISPLAY", ":0"}};
    struct TCase {
        const char* Name;
        TEnvironment Changes;  // an empty value removes the name
        const char* Expected;  // "" when the player has named the platforms
    };
    const TCase cases[] = {
        {"GNOME on Wayland with an X display", {}, "xcb"},
        {"the desktop among others", {{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}, "xcb"},
        {"named by the session only", {{"XDG_CURRENT_DESKTOP", ""}, {"XDG_SESSION_DESKTOP", "gnome"}}, "xcb"},
        {"the session type alone says Wayland", {{"WAYLAND_DISPLAY", ""}}, "xcb"},
        {"a socket alone says Wayland", {{"XDG_SESSION_TYPE", ""}}, "xcb"},
        {"the player asks for Wayland", {{"QT_QPA_PLATFORM", "wayland"}}, ""},
        {"the player asks for X11", {{"QT_QPA_PLATFORM", "xcb"}}, ""},
        {"no X display", {{"DISPLAY", ""}}, "wayland;xcb"},
        {"GNOME on X11", {{"XDG_SESSION_TYPE", "x11"}, {"WAYLAND_DISPLAY", ""}}, "xcb"},
        {"KDE on Wayland", {{"XDG_CURRENT_DESKTOP", "KDE"}}, "wayland;xcb"},
        {"a desktop whose name only holds GNOME",
         {{"XDG_CURRENT_DESKTOP", "GNOME-Flashback-Lookalike"}},
         "wayland;xcb"},
        {"no desktop named", {{"XDG_CURRENT_DESKTOP", ""}}, "wayland;xcb"},
        {"a Wayland session named, nothing else",
         {{"XDG_CURRENT_DESKTOP", ""}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}},
         "wayland;xcb"},
        {"an X display alone", {{"XDG_CURRENT_DESKTOP", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_SESSION_TYPE", ""}}, "xcb"},
        {"nothing named at all",
         {{"XDG_CURRENT_DESKTOP", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_SESSION_TYPE", ""}, {"DISPLAY", ""}},
         "xcb"},
    };
    for (const TCase& c : cases) {
        // A fresh copy for each case, so that a name erased or replaced by one case is back for
        // the next.
        TEnvironment environment = gnomeWayland;
        for (const auto& [name, value] : c.Changes) {
            // Erasing makes the lookup answer null. A variable that is set but empty is therefore
            // not something this table can express.
            if (value.empty())
                environment.erase(name);
            else
                environment[name] = value;
        }
        EXPECT_EQ(ChosenIn(environment), c.Expected) << c.Name;
    }
}

}  // namespace
}  // namespace grimstol
