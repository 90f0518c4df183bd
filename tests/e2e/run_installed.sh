#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Installs the build into a fresh prefix, checks what a desktop needs is
# there, then plays the end-to-end round through the installed launcher.
#   run_installed.sh BUILDDIR BOARDSHOT
set -u
BUILD="$1" BOARDSHOT="$2"
fail() { echo "install: $*" >&2; exit 1; }

PREFIX="$(mktemp -d)"
trap 'rm -rf "$PREFIX"' EXIT
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || fail "cmake --install failed"

for file in bin/grimstol bin/grimstol-launch share/applications/grimstol.desktop \
            share/icons/hicolor/scalable/apps/grimstol.svg \
            share/grimstol/{B1,B2,my,BL,sn,Ex,zo,in}.bmp; do
    [ -f "$PREFIX/$file" ] || fail "$file is not installed"
done
[ -x "$PREFIX/bin/grimstol-launch" ] || fail "the launcher is not executable"

ENTRY="$PREFIX/share/applications/grimstol.desktop"
key() { sed -n "s/^$1=//p" "$ENTRY"; }
[ "$(key Exec)" = "$PREFIX/bin/grimstol-launch" ] || fail "Exec is '$(key Exec)'"
[ -f "$(key Icon)" ] || fail "Icon '$(key Icon)' does not exist"
[ "$(key Type)" = Application ] || fail "not an application entry"

# Through the launcher, from somewhere else: it must find the tiles itself.
HERE="$(cd "$(dirname "$0")" && pwd)"
(cd / && bash "$HERE/run_e2e.sh" "$PREFIX/bin/grimstol-launch" "$BOARDSHOT" "$PREFIX/share/grimstol")
