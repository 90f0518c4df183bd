# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Sourced first by the rounds whose compositor needs a D-Bus session bus of its own (KWin,
# mutter): the script runs again, once, inside dbus-run-session. Exits 77 (skipped) without it.
if [ -z "${GRIMSTOL_DBUS_SESSION:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "e2e: SKIP: dbus-run-session is not installed"; exit 77; }
    exec env GRIMSTOL_DBUS_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi
