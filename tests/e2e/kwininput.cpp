// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Keys and a pointer for KWin on Wayland, driven from standard input, one
// command a line; "ok" on standard output once the compositor has handled it:
//   key CODE         a key pressed and released (a Linux input code: 1 Escape, 28 Enter)
//   move X Y         the pointer to (X, Y) of the screen
//   press|release left|right
// KWin takes them through its fake input protocol when started with
// KWIN_WAYLAND_NO_PERMISSION_CHECKS=1.

#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr std::uint32_t ButtonLeft = 0x110, ButtonRight = 0x111;  // BTN_LEFT, BTN_RIGHT
constexpr std::uint32_t Released = 0, Pressed = 1;

void Announce(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        *static_cast<org_kde_kwin_fake_input**>(data) = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}
void Forget(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener RegistryListener = {Announce, Forget};

}  // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "kwininput: no Wayland compositor\n");
        return 1;
    }
    org_kde_kwin_fake_input* input = nullptr;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &input);
    wl_display_roundtrip(display);
    if (!input) {
        std::fprintf(stderr, "kwininput: the compositor has no org_kde_kwin_fake_input (version 4)\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "grimstol tests", "to play the game in a test");

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string verb, name;
        words >> verb;
        if (verb == "key") {
            std::uint32_t code = 0;
            if (!(words >> code)) {
                std::fprintf(stderr, "kwininput: no key code: %s\n", line.c_str());
                return 2;
            }
            org_kde_kwin_fake_input_keyboard_key(input, code, Pressed);
            wl_display_roundtrip(display);
            org_kde_kwin_fake_input_keyboard_key(input, code, Released);
        } else if (verb == "move") {
            int x = 0, y = 0;
            if (!(words >> x >> y)) {
                std::fprintf(stderr, "kwininput: no place: %s\n", line.c_str());
                return 2;
            }
            org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_int(x), wl_fixed_from_int(y));
        } else if ((verb == "press" || verb == "release") && words >> name && (name == "left" || name == "right")) {
            org_kde_kwin_fake_input_button(input, name == "left" ? ButtonLeft : ButtonRight,
                                           verb == "press" ? Pressed : Released);
        } else if (!verb.empty()) {
            std::fprintf(stderr, "kwininput: unknown command: %s\n", line.c_str());
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "kwininput: the compositor went away\n");
            return 1;
        }
        std::printf("ok\n");
        std::fflush(stdout);
    }
    org_kde_kwin_fake_input_destroy(input);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
