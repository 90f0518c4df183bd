// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// A pointer for a wlroots compositor (sway), driven from standard input, one
// command a line; "ok" on standard output once the compositor has handled it:
//   move X Y         the pointer to (X, Y) of a WIDTH x HEIGHT layout
//   press|release left|right
//   vpointer WIDTH HEIGHT
// sway's own "seat cursor" commands do not always reach the client under the
// pointer; a virtual pointer is an input device like a mouse.

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Turns text lines into virtual pointer events, in lockstep with whoever writes them. Setup comes
// first: connect, let the registry callback fill TGlobals, then create the pointer on the seat
// found. After that each line becomes at most one motion or button request, closed by a frame and
// a roundtrip before "ok" is printed. A line that cannot be carried out ends the program with
// status 2, a missing or lost compositor with 1.
constexpr std::uint32_t ButtonLeft = 0x110, ButtonRight = 0x111;  // BTN_LEFT, BTN_RIGHT
constexpr std::uint32_t Released = 0, Pressed = 1;

struct TGlobals {
    wl_seat* Seat = nullptr;
    zwlr_virtual_pointer_manager_v1* Manager = nullptr;
};

// Called from within the roundtrips in main, once for each global announced. With several seats
// the first one is kept. Both are bound at version 1, so only requests of that version may be
// used.
void Announce(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* globals = static_cast<TGlobals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->Seat)
        globals->Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->Manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
// Removed globals are ignored, but the listener still needs the entry: libwayland calls through it
// when a global goes.
void Forget(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener RegistryListener = {Announce, Forget};

// Event time in milliseconds: 5 s and 250000000 ns give 5250. The cast wraps after about 49 days
// of uptime.
std::uint32_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// On an unknown name button is left as it was.
bool ButtonNamed(const std::string& name, std::uint32_t& button) {
    if (name == "left")
        button = ButtonLeft;
    else if (name == "right")
        button = ButtonRight;
    else
        return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vpointer WIDTH HEIGHT < commands\n");
        return 2;
    }
    const auto width = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const auto height = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "vpointer: no Wayland compositor\n");
        return 1;
    }
    TGlobals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    // Globals arrive as events, so Manager stays null until this roundtrip has run Announce for
    // them.
    wl_display_roundtrip(display);
    if (!globals.Manager) {
        std::fprintf(stderr, "vpointer: the compositor has no zwlr_virtual_pointer_manager_v1\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.Manager, globals.Seat);
    wl_display_roundtrip(display);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string verb, name;
        words >> verb;
        std::uint32_t button = 0;
        if (verb == "move") {
            std::uint32_t x = 0, y = 0;
            // Coordinates count from 0: with a WIDTH of 1280, 1279 is the last column accepted and
            // 1280 is refused.
            if (!(words >> x >> y) || x >= width || y >= height) {
                std::fprintf(stderr, "vpointer: no such place: %s\n", line.c_str());
                return 2;
            }
            // The layout size goes along as the extent, and the compositor scales the position by
            // it.
            zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), x, y, width, height);
        } else if ((verb == "press" || verb == "release") && words >> name && ButtonNamed(name, button)) {
            zwlr_virtual_pointer_v1_button(pointer, Now(), button, verb == "press" ? Pressed : Released);
        } else if (!verb.empty()) {
            std::fprintf(stderr, "vpointer: unknown command: %s\n", line.c_str());
            return 2;
        }
        // The frame marks the events before it as one complete group. A blank line gets here too,
        // with no event, and is answered with "ok" like the rest.
        zwlr_virtual_pointer_v1_frame(pointer);
        // Sends the queued requests and waits until the compositor has processed them, which is
        // what "ok" promises.
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "vpointer: the compositor went away\n");
            return 1;
        }
        std::printf("ok\n");
        // Output to a pipe is buffered in full; without the flush a caller waiting for "ok" would
        // hang.
        std::fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    // The destroy request is only queued until this sends it, ahead of the disconnect.
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
