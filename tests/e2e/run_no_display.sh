#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Started where no display can be opened, the program says so in one line on standard error and
# ends with status 1, without a core dump: with no display named, and with one that nobody serves.
#   run_no_display.sh GRIMSTOL
set -u
GAME="$(readlink -f "$1")"
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
ulimit -c unlimited 2>/dev/null

# run EXPECTED ENV-ARGUMENT...: EXPECTED is what the line must say was tried.
run() {
    local expected="$1"
    shift
    (cd "$WORK" && without_caller_qt "$@" "$GAME") >"$WORK/out" 2>"$WORK/err" </dev/null
    local status=$?
    [ "$status" -eq 1 ] || fail "status $status, not 1 ($*): $(cat "$WORK/err")"
    [ ! -s "$WORK/out" ] || fail "wrote to standard output: $(cat "$WORK/out")"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "not one line on standard error ($*):
$(cat "$WORK/err")"
    grep -q "^grimstol: cannot open the display (.*$expected" "$WORK/err" || fail "unexpected message ($*): $(cat "$WORK/err")"
    ! ls "$WORK" | grep -q '^core' || fail "left a core file ($*)"
    cat "$WORK/err"
}
run "DISPLAY not set" -u DISPLAY
# A display number far above any server's.
run "DISPLAY=:9876" DISPLAY=:9876
echo "e2e: without a display the program ended with status 1 and one line on standard error"
