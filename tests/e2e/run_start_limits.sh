#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Started short of what it needs, the program says so in one line on standard error and ends with
# status 1, never by a signal: under a limit on descriptors of 5 to 7, and under limits on the
# address space from where it starts down to where the loader itself gives up. Asked to stop at
# Qt's first warning (QT_FATAL_WARNINGS) with XDG_RUNTIME_DIR unset, it shows that warning and
# aborts as any Qt program does: nothing said before the abort is lost.
#   run_start_limits.sh GRIMSTOL ASSETDIR
# Run on a build without sanitizers: their own allocator takes a limit on the address space
# differently. Exits 77 (skipped) without Xvfb or xdotool.
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/xvfb_session.sh"
needs Xvfb xdotool
GAME="$(readlink -f "$1")" ASSETS="$(readlink -f "$2")"
ulimit -c 0

start_xvfb
copy_tiles "$ASSETS"

# limited LIMIT: the game started in the tiles under the ulimit option and value LIMIT ("-n 5");
# sets STATUS ("window" when its window came, and it was then ended) and ERR, its standard error.
limited() {
    (cd "$WORK/tiles" && ulimit $1 && without_caller_qt "$GAME") 2>"$WORK/err" >/dev/null </dev/null &
    local pid=$!
    STATUS=""
    for _ in $(seq 100); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            STATUS=$?
            break
        fi
        if xdotool search --all --pid "$pid" --name '^Form1$' >/dev/null 2>&1; then
            sleep 0.5
            kill -0 "$pid" 2>/dev/null && STATUS=window
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            [ -n "$STATUS" ] || { wait "$pid"; STATUS=$?; }
            break
        fi
        sleep 0.05
    done
    [ -n "$STATUS" ] || { kill "$pid"; fail "under ulimit $1 neither a window nor an end in 5 s"; }
    ERR="$(cat "$WORK/err")"
}

# expect_line LIMIT WORDS: ended with status 1 and one line naming WORDS.
expect_line() {
    [ "$STATUS" = 1 ] || fail "under ulimit $1: status $STATUS, not 1: $ERR"
    [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "under ulimit $1: not one line on standard error:
$ERR"
    grep -q "^grimstol: .*$2" <<<"$ERR" || fail "under ulimit $1: the line does not name $2: $ERR"
}

for n in 5 6 7; do
    limited "-n $n"
    expect_line "-n $n" "too few file descriptors (at most $n open)"
    echo "e2e: ulimit -n $n: $ERR"
done

# Downwards from a limit the program starts under, until the loader cannot map its libraries.
failed=0 started=0
for kb in $(seq 400000 -10000 40000); do
    limited "-v $kb"
    case "$STATUS" in
        window) started=$((started + 1)) ;;
        127) grep -q 'error while loading shared libraries' <<<"$ERR" || fail "under ulimit -v $kb: status 127: $ERR"
            break ;;
        *) expect_line "-v $kb" "out of memory"
            failed=$((failed + 1))
            echo "e2e: ulimit -v $kb: $ERR" ;;
    esac
done
[ "$started" -gt 0 ] || fail "the program started under no limit on the address space up to 400000 kB"
[ "$failed" -gt 0 ] || fail "no limit on the address space made the start fail before the loader did"

(cd "$WORK/tiles" && without_caller_qt -u XDG_RUNTIME_DIR QT_FATAL_WARNINGS=1 "$GAME") 2>"$WORK/err" >/dev/null </dev/null
STATUS=$?
[ "$STATUS" = 134 ] || fail "with QT_FATAL_WARNINGS=1: status $STATUS, not Qt's abort (134): $(cat "$WORK/err")"
grep -q '^QStandardPaths: XDG_RUNTIME_DIR not set' "$WORK/err" || fail "with QT_FATAL_WARNINGS=1: Qt's warning was lost:
$(cat "$WORK/err")"
echo "e2e: with QT_FATAL_WARNINGS=1 Qt's warning showed before its abort: $(head -n1 "$WORK/err")"
