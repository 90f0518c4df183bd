#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# The player's round of run_e2e.sh (start, Enter, a move, the question box answered, the menu,
# "Выход") with the program of a build made with AddressSanitizer and UndefinedBehaviorSanitizer:
# it must end with status 0 and no sanitizer may report anything, leaks at exit included.
#   run_sanitized.sh GRIMSTOL BOARDSHOT ASSETDIR SUPPRESSIONS
# The sanitizers' options are taken from the environment (as ./test sets them), with the leak
# suppressions (unless some are given) and a log folder added. Exits 77 (skipped) as run_e2e.sh does.
set -u
HERE="$(cd "$(dirname "$0")" && pwd)"
GAME="$1" BOARDSHOT="$2" ASSETS="$3" SUPPRESSIONS="$(readlink -f "$4")"
LOGS="$(mktemp -d)"
trap 'rm -rf "$LOGS"' EXIT

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1}:log_path=$LOGS/asan"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}:log_path=$LOGS/ubsan"
case "${LSAN_OPTIONS:-}" in
    *suppressions=*) ;;
    *) LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$SUPPRESSIONS" ;;
esac
# The list of suppressions used is no report.
export LSAN_OPTIONS="$LSAN_OPTIONS:print_suppressions=0"

status=0
bash "$HERE/run_e2e.sh" "$GAME" "$BOARDSHOT" "$ASSETS" || status=$?
reports="$(find "$LOGS" -type f)"
if [ -n "$reports" ]; then
    for report in $reports; do
        echo "e2e: sanitizer report $(basename "$report"):" >&2
        cat "$report" >&2
    done
    exit 1
fi
[ "$status" -eq 0 ] || exit "$status"
echo "e2e: under AddressSanitizer and UndefinedBehaviorSanitizer: status 0, no report"
