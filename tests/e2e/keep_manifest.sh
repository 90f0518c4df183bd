# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Sourced by the install and package checks. Both rewrite the build folder's install_manifest.txt
# (cmake --install and cpack's own install do), and a user's uninstall reads the one their own
# install left there: it is kept now and put back however the script ends.
#   keep_manifest BUILD   sets WORK to a scratch folder, removed at exit, and MANIFEST
#   restore_manifest      puts the kept manifest back at once (or removes a new one)
keep_manifest() {
    WORK="$(mktemp -d)"
    MANIFEST="$1/install_manifest.txt"
    if [ -f "$MANIFEST" ]; then
        cp -p "$MANIFEST" "$WORK/users-manifest" || { rm -rf "$WORK"; fail "cannot keep $MANIFEST"; }
    fi
    trap 'restore_manifest; rm -rf "$WORK"' EXIT
    trap 'exit 1' HUP INT TERM
}

restore_manifest() {
    if [ -f "$WORK/users-manifest" ]; then cp -p "$WORK/users-manifest" "$MANIFEST"; else rm -f "$MANIFEST"; fi
}
