#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Builds the Debian package from the build folder, checks its name, fields and contents, runs
# lintian on it, unpacks it with dpkg-deb and plays the end-to-end round with the unpacked
# `grimstol`. Nothing is installed into the system.
#   run_package.sh BUILDDIR BOARDSHOT ASSETDIR
# Exits 77 (skipped) where the Debian tools are missing.
set -u
BUILD="$(readlink -f "$1")" BOARDSHOT="$2" ASSETS="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "package: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg lintian; do
    command -v "$tool" >/dev/null || { echo "package: SKIP: $tool is not installed"; exit 77; }
done

. "$HERE/keep_manifest.sh"
keep_manifest "$BUILD"
( cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" ) >"$WORK/cpack.log" 2>&1
CPACK=$?
restore_manifest
[ "$CPACK" -eq 0 ] || fail "cpack failed: $(cat "$WORK/cpack.log")"
VERSION="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")"
DEB="$WORK/out/grimstol_${VERSION}_$(dpkg --print-architecture).deb"
[ -f "$DEB" ] || fail "no $(basename "$DEB"); cpack made: $(ls "$WORK/out")"
echo "package: $(basename "$DEB"), $(stat -c %s "$DEB") bytes"

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = grimstol ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
DEPENDS="$(field Depends)"
echo "package: Depends: $DEPENDS"
# Computed from the program's libraries, plus the fonts it asks for by name.
NAMES="$(tr ',' '\n' <<<"$DEPENDS" | sed 's/^ *//; s/ .*//')"
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 fonts-dejavu-core fonts-dejavu-extra; do
    grep -Fxq "$dep" <<<"$NAMES" || fail "Depends lacks $dep"
done
# Wayland sessions and the desktop's language for the boxes' buttons.
RECOMMENDS="$(field Recommends)"
echo "package: Recommends: $RECOMMENDS"
for rec in qt6-wayland qt6-translations-l10n; do
    tr ',' '\n' <<<"$RECOMMENDS" | sed 's/^ *//; s/ .*//' | grep -Fxq "$rec" || fail "Recommends lacks $rec"
done
# Every file lies under /usr, and no maintainer script runs on install or removal, so removing
# the package removes everything it brought.
dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ { print $6 }' >"$WORK/files"
grep -v '^\./usr/' "$WORK/files" && fail "files outside /usr"
dpkg-deb -e "$DEB" "$WORK/control"
SCRIPTS="$(ls "$WORK/control" | grep -Ev '^(control|md5sums)$')"
[ -z "$SCRIPTS" ] || fail "maintainer scripts: $SCRIPTS"

# lintian's errors fail the check; what it still warns about is shown.
lintian --fail-on error --tag-display-limit 0 "$DEB" >"$WORK/lintian.log" 2>&1
LINTIAN=$?
sed 's/^/package: lintian: /' "$WORK/lintian.log"
[ "$LINTIAN" -eq 0 ] || fail "lintian reports errors"

dpkg-deb -x "$DEB" "$WORK/root"
# Debian keeps the commands of games in /usr/games.
bash "$HERE/check_tree.sh" "$WORK/root/usr" games || fail "the unpacked tree is not complete"
mkdir "$WORK/elsewhere"
bash "$HERE/run_e2e.sh" "$WORK/root/usr/games/grimstol" "$BOARDSHOT" "$ASSETS" --start-in "$WORK/elsewhere"
