#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Installs the build into a fresh prefix, checks what a desktop needs is there and valid, plays
# the end-to-end round through the installed `grimstol` started from a folder without tile
# pictures, then removes every file the install manifest lists and expects nothing left.
#   run_installed.sh BUILDDIR BOARDSHOT ASSETDIR
set -u
BUILD="$(readlink -f "$1")" BOARDSHOT="$2" ASSETS="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "install: $*" >&2; exit 1; }

. "$HERE/keep_manifest.sh"
keep_manifest "$BUILD"
PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log"
INSTALLED=$?
cp "$MANIFEST" "$WORK/manifest" 2>/dev/null
restore_manifest
[ "$INSTALLED" -eq 0 ] || fail "cmake --install failed: $(cat "$WORK/install.log")"
[ -s "$WORK/manifest" ] || fail "no install_manifest.txt"

bash "$HERE/check_tree.sh" "$PREFIX" || fail "the installed tree is not complete"

# Through the command on the PATH, from a folder with no pictures: it finds its own.
mkdir "$WORK/elsewhere"
bash "$HERE/run_e2e.sh" "$PREFIX/bin/grimstol" "$BOARDSHOT" "$ASSETS" --start-in "$WORK/elsewhere"
status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || exit "$status"

# Uninstalling is removing what the manifest lists; nothing may be left but empty folders.
xargs rm -f <"$WORK/manifest" || fail "cannot remove the installed files"
LEFT="$(find "$PREFIX" ! -type d)"
[ -z "$LEFT" ] || fail "files left after removing the manifest's:
$LEFT"
echo "install: complete, valid tree; nothing left after removing the manifest's files"
exit "$status"
