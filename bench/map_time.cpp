// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Starts a program and prints, in milliseconds from just before its start, when the X server
// mapped its first top-level window and when anything was first drawn into that window, as the
// server tells them; then the program's process id, last, and leaves it running, its output
// dropped:
//   mapped-ms painted-ms pid
// The server's painting of a window's background at its map counts as a drawing; Qt creates its
// windows without one, so for a Qt program the first drawing is its own. Needs no window manager:
// with one, the frame is what maps, and the frame's decoration counts. When nothing is drawn
// within a while of the map, prints "mapped-ms - pid" and fails; fails too when the program ends
// first.
//   map_time program [arguments...]
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;
using TEvent = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// How long after the map a first drawing may take before we give up on it.
constexpr std::chrono::seconds PaintPatience{5};

double milliseconds_since(TClock::time_point start) {
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// The next event, waiting at most until the deadline (for ever without one); none once it passes,
// the display closes or the program ends (readable on its pidfd).
TEvent next_event(xcb_connection_t* connection, int program, std::optional<TClock::time_point> deadline) {
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection)) return {event, &std::free};
        if (xcb_connection_has_error(connection)) return {nullptr, &std::free};
        int timeout = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - TClock::now());
            if (left.count() <= 0) return {nullptr, &std::free};
            timeout = static_cast<int>(left.count());
        }
        pollfd ready[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {program, POLLIN, 0}};
        poll(ready, 2, timeout);
        if (ready[1].revents != 0) return {nullptr, &std::free};
    }
}

bool overlap(const xcb_rectangle_t& a, const xcb_rectangle_t& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_time program [arguments...]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "map_time: cannot open the display\n");
        return 1;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || !damage->present) {
        std::fprintf(stderr, "map_time: the X server has no DAMAGE extension\n");
        return 1;
    }
    // The server takes no other damage request before the version is agreed.
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Creation, moves and mapping of the root's children.
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected =
        xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &events);
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error{xcb_request_check(connection, selected),
                                                                         &std::free}) {
        std::fprintf(stderr, "map_time: cannot watch the root window\n");
        return 1;
    }
    // Every drawing on the screen, each reported as it happens. Watched on the root from before the
    // start rather than on each window once it is created: a watch that begins on a window already
    // mapped (the program may map it before we hear of it) reports all of it at once, drawn or not.
    xcb_damage_create(connection, xcb_generate_id(connection), screen->root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // Which begins with the whole screen: dropped.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection)) std::free(event);

    const auto start = TClock::now();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        // The program's output goes nowhere, so that a caller reading ours sees its end.
        const int nowhere = open("/dev/null", O_WRONLY);
        if (nowhere >= 0) {
            dup2(nowhere, STDOUT_FILENO);
            dup2(nowhere, STDERR_FILENO);
            close(nowhere);
        }
        execvp(argv[1], argv + 1);
        std::perror("map_time: exec");
        _exit(127);
    }
    // So that a program which ends without showing a window does not leave us waiting for one.
    // (The system call itself: this C library's header declares pidfd_open without C linkage.)
    const int program = static_cast<int>(syscall(SYS_pidfd_open, child, 0));

    // Where each top-level window is, in the root's coordinates, as the damage is.
    std::map<xcb_window_t, xcb_rectangle_t> places;
    xcb_window_t shown = XCB_NONE;
    double mapped = 0;
    std::optional<TClock::time_point> deadline;
    while (TEvent event = next_event(connection, program, deadline)) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
            places[created->window] = {created->x, created->y, created->width, created->height};
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* moved = reinterpret_cast<xcb_configure_notify_event_t*>(event.get());
            places[moved->window] = {moved->x, moved->y, moved->width, moved->height};
        } else if (type == XCB_MAP_NOTIFY && shown == XCB_NONE) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            // Menus and tooltips map past the window manager; they are not the program's window.
            if (map->override_redirect) continue;
            mapped = milliseconds_since(start);
            shown = map->window;
            deadline = TClock::now() + PaintPatience;
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && shown != XCB_NONE &&
                   overlap(reinterpret_cast<xcb_damage_notify_event_t*>(event.get())->area, places[shown])) {
            std::printf("%.2f %.2f %d\n", mapped, milliseconds_since(start), static_cast<int>(child));
            std::fflush(stdout);
            xcb_disconnect(connection);
            return 0;
        }
    }
    pollfd gone{program, POLLIN, 0};
    if (poll(&gone, 1, 0) > 0) {
        std::fprintf(stderr, "map_time: the program ended before it %s\n",
                     shown == XCB_NONE ? "showed a window" : "drew into its window");
        return 1;
    }
    if (shown != XCB_NONE && !xcb_connection_has_error(connection)) {
        // Still running: the caller has its id to end it.
        std::printf("%.2f - %d\n", mapped, static_cast<int>(child));
        std::fprintf(stderr, "map_time: nothing was drawn into the window within %lld s of its map\n",
                     static_cast<long long>(PaintPatience.count()));
        return 1;
    }
    kill(child, SIGTERM);
    std::fprintf(stderr, "map_time: the display closed before the window was %s\n",
                 shown == XCB_NONE ? "mapped" : "drawn into");
    return 1;
}
