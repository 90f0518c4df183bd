#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Installs the build into a fresh prefix, checks what a desktop needs is there and valid, asks the
# installed `grimstol` for --help and --version without a display, plays the end-to-end round
# through it started from a folder without tile pictures, and uninstalls with the README's
# commands: nothing may be left. Then installs into a prefix that does not exist yet and into one
# holding folders of its own, and uninstalls: only what was there before may be left.
#   run_installed.sh BUILDDIR BOARDSHOT ASSETDIR
set -u
BUILD="$(readlink -f "$1")" BOARDSHOT="$2" ASSETS="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "install: $*" >&2; exit 1; }

. "$HERE/keep_manifest.sh"
keep_manifest "$BUILD"

# install_into NAME PREFIX: installs into PREFIX and keeps that install's lists as $WORK/NAME.*
install_into() {
    cmake --install "$BUILD" --prefix "$2" >"$WORK/install.log" 2>&1 || fail "cmake --install failed: $(cat "$WORK/install.log")"
    grep -q 'CMake Warning' "$WORK/install.log" && fail "cmake --install warns: $(cat "$WORK/install.log")"
    [ -s "$MANIFEST" ] || fail "no install_manifest.txt"
    [ -f "$FOLDERS" ] || fail "no install_folders.txt"
    cp "$MANIFEST" "$WORK/$1.manifest" && cp "$FOLDERS" "$WORK/$1.folders"
}
# uninstall_from NAME: the README's two commands, on the lists of that install.
uninstall_from() {
    xargs -r -d '\n' rm -v -- <"$WORK/$1.manifest" >"$WORK/uninstall.log" 2>&1 \
        || fail "cannot remove the installed files: $(cat "$WORK/uninstall.log")"
    xargs -r -d '\n' rmdir -v --ignore-fail-on-non-empty -- <"$WORK/$1.folders" >>"$WORK/uninstall.log" 2>&1 \
        || fail "cannot remove the folders: $(cat "$WORK/uninstall.log")"
}
# What is under a folder, itself included (as .), one path a line.
listing() { [ -e "$1" ] && (cd "$1" && find . | LC_ALL=C sort); }

PREFIX="$WORK/prefix"
mkdir "$PREFIX"
install_into fresh "$PREFIX"
bash "$HERE/check_tree.sh" "$PREFIX" || fail "the installed tree is not complete"

# The launcher answers --help and --version itself: no display is needed, nothing is written to
# standard error. Any other argument goes to the program, which then finds no display.
VERSION="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")"
HELP_LINES=("Usage: grimstol [--help | --version]" "  $PREFIX/share/grimstol" "man 6 grimstol")
while IFS='|' read -r status answer args; do
    # shellcheck disable=SC2086  # the arguments are words
    (cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$PREFIX/bin/grimstol" $args) \
        >"$WORK/out" 2>"$WORK/err" </dev/null
    got=$?
    [ "$got" -eq "$status" ] || fail "grimstol $args: status $got, not $status: $(cat "$WORK/err")"
    case "$answer" in
        help)
            for line in "${HELP_LINES[@]}"; do
                grep -Fq -- "$line" "$WORK/out" || fail "grimstol $args: no '$line' in: $(cat "$WORK/out")"
            done
            [ ! -s "$WORK/err" ] || fail "grimstol $args wrote to standard error: $(cat "$WORK/err")" ;;
        version)
            [ "$(cat "$WORK/out")" = "grimstol $VERSION" ] || fail "grimstol $args: '$(cat "$WORK/out")', not 'grimstol $VERSION'"
            [ ! -s "$WORK/err" ] || fail "grimstol $args wrote to standard error: $(cat "$WORK/err")" ;;
        program)
            [ ! -s "$WORK/out" ] || fail "grimstol $args wrote to standard output: $(cat "$WORK/out")"
            grep -q '^grimstol: cannot open the display' "$WORK/err" || fail "grimstol $args did not start the program: $(cat "$WORK/err")" ;;
    esac
done <<'EOF'
0|help|--help
0|version|--version
0|help|-x --help
1|program|
1|program|--helpme -V
1|program|-- --help
EOF
# An answer that cannot be written is no success.
"$PREFIX/bin/grimstol" --help >&- 2>/dev/null && fail "grimstol --help reported success with standard output closed"
echo "install: the launcher answers --help and --version, and hands other arguments on"

# Through the command on the PATH, from a folder with no pictures: it finds its own.
mkdir "$WORK/elsewhere"
bash "$HERE/run_e2e.sh" "$PREFIX/bin/grimstol" "$BOARDSHOT" "$ASSETS" --start-in "$WORK/elsewhere"
status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || exit "$status"

uninstall_from fresh
LEFT="$(find "$PREFIX" -mindepth 1)"
[ -z "$LEFT" ] || fail "left after the uninstall:
$LEFT"

# A prefix that is not there yet goes with the uninstall, the folder above it included.
install_into new "$WORK/new/prefix"
uninstall_from new
[ ! -e "$WORK/new" ] || fail "left after the uninstall: $(listing "$WORK/new")"

# A prefix with folders of its own, empty or not, installed into twice: they stay, as does a
# folder the install created that now holds a file of the user's.
OWN="$WORK/own"
mkdir -p "$OWN/share/icons" "$OWN/share/applications" "$OWN/bin" "$OWN/share/man"
touch "$OWN/share/applications/other.desktop"
BEFORE="$(listing "$OWN")"
install_into own "$OWN"
install_into own "$OWN"
touch "$OWN/share/doc/grimstol/notes"
uninstall_from own
EXPECTED="$(printf '%s\n' "$BEFORE" ./share/doc ./share/doc/grimstol ./share/doc/grimstol/notes | LC_ALL=C sort)"
[ "$(listing "$OWN")" = "$EXPECTED" ] || fail "the uninstall did not leave exactly what was there before and the user's file:
$(diff <(echo "$EXPECTED") <(listing "$OWN"))"
echo "install: complete, valid tree; after the uninstall nothing is left but what was there before"
exit "$status"
