#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Checks an installed tree (a prefix, or /usr of an unpacked package): every file a desktop and a
# distribution need is there, the desktop entry, metadata and manual page pass their validators,
# and the program carries no library search path.
#   check_tree.sh ROOT [COMMAND-DIR]   (the folder of the command under ROOT, bin by default)
set -u
ROOT="$1" CMD="${2:-bin}"
fail() { echo "tree: $*" >&2; exit 1; }
note() { echo "tree: $*"; }
ERR="$(mktemp)"
trap 'rm -f "$ERR"' EXIT

for file in "$CMD/grimstol" libexec/grimstol/grimstol share/applications/grimstol.desktop \
            share/icons/hicolor/scalable/apps/grimstol.svg \
            share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/grimstol.png \
            share/metainfo/io.github.grimstol.grimstol.metainfo.xml share/man/man6/grimstol.6.gz \
            share/doc/grimstol/copyright share/doc/grimstol/changelog.gz \
            share/grimstol/{B1,B2,my,BL,sn,Ex,zo,in}.bmp; do
    [ -f "$ROOT/$file" ] || fail "$file is missing"
done
[ -x "$ROOT/$CMD/grimstol" ] || fail "the command is not executable"
[ -x "$ROOT/libexec/grimstol/grimstol" ] || fail "the program is not executable"

ENTRY="$ROOT/share/applications/grimstol.desktop"
key() { sed -n "s/^$1=//p" "$ENTRY"; }
[ "$(key Exec)" = grimstol ] || fail "Exec is '$(key Exec)'"
[ "$(key Icon)" = grimstol ] || fail "Icon is '$(key Icon)'"
grep -q '^Categories=Game;' "$ENTRY" || fail "not in the games menu: $(key Categories)"

if command -v desktop-file-validate >/dev/null; then
    OUT="$(desktop-file-validate "$ENTRY" 2>&1)" && [ -z "$OUT" ] || fail "desktop-file-validate: $OUT"
else
    note "desktop-file-validate is not installed: entry not validated"
fi
if command -v appstreamcli >/dev/null; then
    OUT="$(appstreamcli validate --no-net "$ROOT/share/metainfo/io.github.grimstol.grimstol.metainfo.xml" 2>&1)" \
        || fail "appstreamcli: $OUT"
else
    note "appstreamcli is not installed: metadata not validated"
fi
if command -v man >/dev/null; then
    PAGE="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$ROOT/share/man/man6/grimstol.6.gz" 2>"$ERR")" \
        || fail "man cannot read the page: $(cat "$ERR")"
    [ -s "$ERR" ] && fail "the manual page has faults: $(cat "$ERR")"
    for section in NAME SYNOPSIS DESCRIPTION CONTROLS FILES; do
        grep -q "^$section" <<<"$PAGE" || fail "the manual page has no $section"
    done
    grep -q 'in.bmp' <<<"$PAGE" || fail "the manual page does not name the tile pictures"
    grep -q '«Выход»' <<<"$PAGE" || fail "the manual page under C.UTF-8 lacks the menu's «Выход»"
    # The POSIX locale shows ASCII only: the Russian words come transliterated, without a fault.
    PAGE="$(LC_ALL=C MANWIDTH=80 man --warnings -l "$ROOT/share/man/man6/grimstol.6.gz" 2>"$ERR")" \
        || fail "man cannot read the page under the POSIX locale: $(cat "$ERR")"
    [ -s "$ERR" ] && fail "the manual page has faults under the POSIX locale: $(cat "$ERR")"
    grep -q '"Vykhod" ends the game' <<<"$PAGE" || fail "the manual page under the POSIX locale lacks \"Vykhod\":
$(grep -A3 'Right mouse' <<<"$PAGE")"
    LC_ALL=C grep -q '[^ -~]' <<<"$PAGE" && fail "the manual page under the POSIX locale holds more than ASCII"
else
    note "man is not installed: manual page not read"
fi
if command -v readelf >/dev/null; then
    PROGRAM="$ROOT/libexec/grimstol/grimstol"
    readelf -d "$PROGRAM" | grep -E 'RPATH|RUNPATH' && fail "the program carries a search path"
    # Hardened: relocations resolved at start into a read-only table, and no compiler notes.
    readelf -d "$PROGRAM" | grep -Eq 'BIND_NOW|FLAGS_1.*\<NOW\>' || fail "the program is not linked with -z now"
    readelf -lW "$PROGRAM" | grep -q GNU_RELRO || fail "the program has no read-only relocations (relro)"
    readelf -SW "$PROGRAM" | grep -q ' \.comment ' && fail "the program has a .comment section"
else
    note "readelf is not installed: search path and hardening not checked"
fi
# The launcher finds its folders from where it lies, never from the prefix it was configured
# for: every folder it enters and the program it starts begin at $here, and are there.
LAUNCHER="$ROOT/$CMD/grimstol"
STEPS="$(grep -E '^(cd|exec) ' "$LAUNCHER")"
RELATIVE="$(sed -n 's/^\(cd\|exec\) "\$here\/\([^"]*\)".*/\1 \2/p' <<<"$STEPS")"
[ "$(grep -c . <<<"$RELATIVE")" -eq "$(grep -c . <<<"$STEPS")" ] \
    || fail "the launcher names a path that does not start at \$here: $(grep -Ev '^(cd|exec) "\$here/' <<<"$STEPS")"
grep -q '^cd ' <<<"$RELATIVE" && grep -q '^exec ' <<<"$RELATIVE" || fail "the launcher does not enter a folder and start the program"
while read -r step path; do
    case "$step" in
        cd) [ -d "$ROOT/$CMD/$path" ] || fail "the launcher enters $path, which is not there" ;;
        exec) [ -x "$ROOT/$CMD/$path" ] || fail "the launcher starts $path, which is not there" ;;
    esac
done <<<"$RELATIVE"
note "$ROOT: complete and valid"
exit 0
