# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Sourced by the install and package checks. Both rewrite the build folder's install_manifest.txt
# and install_folders.txt (cmake --install and cpack's own install do), and a user's uninstall
# reads the ones their own install left there: they are kept now, out of the way of the checks'
# installs, and put back however the script ends.
#   keep_manifest BUILD   sets WORK to a scratch folder, removed at exit, and MANIFEST, FOLDERS
#   restore_manifest      puts the kept lists back at once (or removes new ones)
keep_manifest() {
    WORK="$(mktemp -d)"
    MANIFEST="$1/install_manifest.txt" FOLDERS="$1/install_folders.txt"
    mkdir "$WORK/users"
    local list
    for list in "$MANIFEST" "$FOLDERS"; do
        if [ -f "$list" ]; then
            cp -p "$list" "$WORK/users/" || { rm -rf "$WORK"; fail "cannot keep $list"; }
        fi
    done
    trap 'restore_manifest; rm -rf "$WORK"' EXIT
    trap 'exit 1' HUP INT TERM
    rm -f "$MANIFEST" "$FOLDERS"
}

restore_manifest() {
    local list
    for list in "$MANIFEST" "$FOLDERS"; do
        if [ -f "$WORK/users/$(basename "$list")" ]; then
            cp -p "$WORK/users/$(basename "$list")" "$list"
        else
            rm -f "$list"
        fi
    done
}
