# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Sourced by ./play and ./test: the Debian packages each needs, installed when missing.

# Building and running the game.
GRIMSTOL_PLAY_PACKAGES="cmake ninja-build g++ qt6-base-dev fontconfig fonts-dejavu-core fonts-dejavu-extra"

# Everything ./test runs on top: unit tests and benchmarks, the real window under an X server and
# a window manager and under a headless sway (natively on Wayland and through XWayland, with the
# pointer client built from libwayland-dev), Qt's own translations (for the buttons under a
# Russian desktop), fuzzing with clang, the format check and the static analysis, and building
# and checking the Debian package.
GRIMSTOL_TEST_PACKAGES="$GRIMSTOL_PLAY_PACKAGES
  libgtest-dev libbenchmark-dev libxcb1-dev libxcb-damage0-dev
  xvfb xdotool x11-utils imagemagick openbox wmctrl qt6-translations-l10n
  sway xwayland grim wtype jq qt6-wayland libwayland-dev pkgconf x11-xserver-utils
  kwin-x11 kwin-wayland kwin-style-breeze mutter weston dbus-daemon plasma-wayland-protocols python3-gi
  clang libclang-rt-14-dev clang-format clang-tidy git
  dpkg-dev file lintian desktop-file-utils appstream man-db"

# grimstol_install_missing "PACKAGES": installs those not installed yet with apt-get: as root, or
# through sudo when it asks no password or when a terminal can answer its password prompt.
# Otherwise it names what is missing and what to run, and stops: only the way as root when sudo
# is missing or has refused, both ways when it cannot be asked from here.
grimstol_install_missing() {
    local wanted="$1" missing="" p
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "Automatic installation of packages works on Debian and its derivatives only." >&2
        echo "Going on; the build needs (by their Debian names):" $wanted >&2
        return 0
    fi
    for p in $wanted; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    # sudo starts apt-get with an environment of its own: the front end is named on its command.
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These Debian packages are missing:$missing" >&2
            echo "There is no sudo here." >&2
            grimstol_say_how_to_install "$missing"
        elif sudo -n true 2>/dev/null; then
            apt=(sudo "${apt[@]}")
        elif [ -t 0 ] && [ -t 2 ]; then
            echo "These Debian packages are missing:$missing" >&2
            echo "Installing them needs root: sudo asks for your password." >&2
            # Refused, sudo has said why; the way as root is the one left.
            sudo -v || grimstol_say_how_to_install "$missing"
            apt=(sudo "${apt[@]}")
        else
            echo "These Debian packages are missing:$missing" >&2
            echo "Install them with:  sudo apt-get install -y --no-install-recommends$missing" >&2
            echo "or, where you may not use sudo, as root:" >&2
            grimstol_say_how_to_install "$missing"
        fi
    fi
    echo "Installing missing packages:$missing"
    "${apt[@]}" update -qq || { echo "apt-get update failed" >&2; exit 1; }
    # shellcheck disable=SC2086
    "${apt[@]}" install -y --no-install-recommends $missing || { echo "Installing$missing failed" >&2; exit 1; }
}

# grimstol_say_how_to_install " PACKAGES": how to install them as root, then a stop.
grimstol_say_how_to_install() {
    echo "Install them as root (su -, then the root password) with:" >&2
    echo "  apt-get install -y --no-install-recommends$1" >&2
    echo "then run $0 again." >&2
    exit 1
}

# grimstol_configure DIR [CMAKE-ARGS...]: configures DIR (under the source tree) with Ninja.
grimstol_configure() {
    local dir="$1"; shift
    cmake -S "$GRIMSTOL_ROOT" -B "$GRIMSTOL_ROOT/$dir" -G Ninja "$@" >/dev/null || exit 1
}

# grimstol_build DIR [TARGET...]: builds the targets (all when none is named).
grimstol_build() {
    local dir="$1"; shift
    local targets=() t
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$GRIMSTOL_ROOT/$dir" "${targets[@]}" || exit 1
}
