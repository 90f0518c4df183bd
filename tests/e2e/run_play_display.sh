#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# ./play checks the display before it installs or builds anything, with no more than a fresh
# system has: run with only bash and coreutils on the PATH, it stops at once with status 1 for
# a display nobody serves, and goes on past the check (to configure, which fails here for want
# of cmake) for a display that is there.
#   run_play_display.sh SOURCEDIR
set -u
SOURCE="$(readlink -f "$1")"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
needs Xvfb
start_xvfb

mkdir "$WORK/bin"
for tool in bash dirname grep timeout; do
    ln -s "$(command -v "$tool")" "$WORK/bin/$tool" || fail "no $tool"
done
# play DISPLAY-SETTING: ./play in a bare environment, its output in $WORK/out.
play() {
    (cd "$WORK" && env -i PATH="$WORK/bin" HOME="$WORK" "$@" bash "$SOURCE/play") >"$WORK/out" 2>&1 </dev/null
}

while read -r setting expected; do
    play $setting
    status=$?
    [ "$status" -eq 1 ] || fail "./play with $setting: status $status, not 1: $(cat "$WORK/out")"
    grep -q "^No display: .*$expected" "$WORK/out" || fail "./play with $setting: $(cat "$WORK/out")"
done <<'EOF'
DISPLAY=:9876 ':9876'
DISPLAY=unix:9876.0 'unix:9876.0'
DISPLAY=localhost:9876 'localhost:9876'
DISPLAY= DISPLAY is not set
EOF

play DISPLAY="$DISPLAY"
grep -q '^No display' "$WORK/out" && fail "./play finds no display at $DISPLAY: $(cat "$WORK/out")"
grep -q 'cmake: command not found' "$WORK/out" || fail "./play did not go on to configure: $(cat "$WORK/out")"
echo "e2e: ./play stops at once for a display nobody serves and goes on for $DISPLAY, without xdpyinfo"
