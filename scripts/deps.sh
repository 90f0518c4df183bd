# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Sourced by ./play and ./test: installs the Debian packages the build and the tests need.
# Where everything is installed already it asks nothing.
GRIMSTOL_PACKAGES="cmake ninja-build g++ qt6-base-dev libgtest-dev libgmock-dev googletest
  libbenchmark-dev fontconfig fonts-dejavu-core xvfb xauth xdotool x11-apps x11-utils imagemagick
  clang libclang-rt-14-dev"

grimstol_install_missing() {
    local missing="" p
    for p in $GRIMSTOL_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing missing packages:$missing"
    local apt="apt-get"
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            apt="sudo apt-get"
        else
            echo "These Debian packages are missing:$missing" >&2
            echo "Install them with:  sudo apt-get install -y --no-install-recommends$missing" >&2
            exit 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    $apt update -qq || { echo "apt-get update failed" >&2; exit 1; }
    # shellcheck disable=SC2086
    $apt install -y --no-install-recommends $missing || { echo "Installing$missing failed" >&2; exit 1; }
}

grimstol_configure_and_build() {
    local dir="$1"; shift
    cmake -S "$GRIMSTOL_ROOT" -B "$GRIMSTOL_ROOT/$dir" -G Ninja "$@" >/dev/null || exit 1
    cmake --build "$GRIMSTOL_ROOT/$dir" || exit 1
}
