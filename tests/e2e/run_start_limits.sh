#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Started short of descriptors or of address space, the program either shows its window painted
# and plays (its board's rectangle is not black, and Enter then draws a whole board), or ends with
# status 1 and one line naming what is short; below where the loader itself gives up (it needs
# a descriptor and the room to map the libraries), the loader's own line and status 127. Never a signal, a hang or a black window: for every limit on
# descriptors from 3 to 40 and on the address space from 60 MB to 600 MB in steps of 20 MB, with
# no session bus to reach and with one. Asked to stop at Qt's first warning (QT_FATAL_WARNINGS)
# with XDG_RUNTIME_DIR unset, it shows that warning and aborts as any Qt program does: nothing
# said before the abort is lost.
#   run_start_limits.sh GRIMSTOL BOARDSHOT ASSETDIR
# The starts run side by side, each group under an Xvfb of its own. Run on a build without
# sanitizers: their own allocator takes a limit on the address space differently. Exits 77
# (skipped) without Xvfb, xdotool, ImageMagick or dbus-run-session.
HERE="$(cd "$(dirname "$0")" && pwd)"
. "$HERE/dbus_session.sh"
. "$HERE/xvfb_session.sh"
needs Xvfb xdotool import convert
GAME="$(readlink -f "$1")" BOARDSHOT="$(readlink -f "$2")" ASSETS="$(readlink -f "$3")"
ulimit -c 0
copy_tiles "$ASSETS"
TILES="$WORK/tiles" BUS="$DBUS_SESSION_BUS_ADDRESS" NOWHERE="unix:path=$WORK/no-bus"
trap 'kill $(cat "$WORK"/group*/xvfb.pid 2>/dev/null) 2>/dev/null; cleanup' EXIT

# start BUS OPTION VALUE, in the group's folder G on its display: prints "BUS OPTION VALUE WHAT
# DETAIL", WHAT being window, line, loader, or bad when the start broke any of the rules above.
# An X server starved of the processor may turn a connection away (EAGAIN) while it cannot
# keep up; a start that found no display is tried again, twice at most: a limit that really
# keeps the program from its display fails every time.
start() {
    local try
    for try in 1 2 3; do
        start_once "$@" >"$G/outcome"
        grep -q ' bad ended with status 1: grimstol: cannot open the display: ' "$G/outcome" || break
    done
    cat "$G/outcome"
}
start_once() {
    local address="$NOWHERE" pid status="" wid="" x y
    [ "$1" = own ] && address="$BUS"
    (cd "$TILES" && ulimit "$2" "$3" && without_caller_qt DBUS_SESSION_BUS_ADDRESS="$address" "$GAME") \
        >/dev/null 2>"$G/err" </dev/null &
    pid=$!
    for _ in $(seq 200); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            break
        fi
        wid="$(xdotool search --all --pid "$pid" --onlyvisible --name '^Form1$' 2>/dev/null | head -n1)"
        [ -n "$wid" ] && break
        sleep 0.1
    done
    local err
    if [ -n "$status" ]; then
        err="$(cat "$G/err")"
        if [ "$status" = 1 ] && [ "$(wc -l <"$G/err")" -eq 1 ] && grep -q "^grimstol: cannot start: $(shortage "$2" "$3")\$" "$G/err"; then
            echo "$1 $2 $3 line"
        elif [ "$status" = 127 ] && grep -q 'error while loading shared libraries' "$G/err"; then
            echo "$1 $2 $3 loader"
        else
            echo "$1 $2 $3 bad ended with status $status: ${err//$'\n'/ | }"
        fi
        return
    fi
    [ -n "$wid" ] || { kill -9 "$pid"; wait "$pid" 2>/dev/null; echo "$1 $2 $3 bad neither a window nor an end in 20 s"; return; }
    eval "$(xdotool getwindowgeometry --shell "$wid" | grep '^[XY]=')"
    x=$((X + 80)) y=$Y
    local what="bad its board's rectangle stayed black for 10 s" shot="$G/shot.png" colours board
    for _ in $(seq 50); do
        if import -window root "$shot" 2>/dev/null &&
            colours="$(convert "$shot" -crop "900x600+$x+$y" +repage -format %k info: 2>/dev/null)" &&
            [ "${colours:-1}" -gt 1 ]; then
            what=""
            break
        fi
        sleep 0.2
    done
    if [ -z "$what" ]; then
        what="bad Enter drew no whole board in 10 s"
        xdotool windowfocus --sync "$wid" 2>/dev/null && xdotool key Return 2>/dev/null
        for _ in $(seq 50); do
            if import -window root "$shot" 2>/dev/null && board="$("$BOARDSHOT" "$shot" "$x" "$y" "$TILES")" && whole "$board"; then
                what="window"
                break
            fi
            sleep 0.2
        done
    fi
    if ! kill "$pid" 2>/dev/null; then
        wait "$pid"
        what="bad the window went, status $?: $(tr '\n' '|' <"$G/err")"
    fi
    wait "$pid" 2>/dev/null
    echo "$1 $2 $3 $what"
}

# shortage OPTION VALUE: what the line names under that limit.
shortage() {
    case "$1" in
        -n) echo "too few file descriptors (at most $2 open)" ;;
        -v) echo "out of memory (the address space is limited to $2 kB)" ;;
    esac
}

# group N: an Xvfb of its own, then every start read from the standard input, one by one.
group() {
    G="$WORK/group$1"
    mkdir "$G"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$G/display" 2>"$G/xvfb.log" &
    echo $! >"$G/xvfb.pid"
    wait_for_file "$G/display" 200 || { echo "- - - bad Xvfb did not start"; return; }
    export DISPLAY=":$(head -n1 "$G/display")"
    for _ in $(seq 100); do
        xdotool getmouselocation >/dev/null 2>&1 && break
        sleep 0.05
    done
    while read -r bus option value; do start "$bus" "$option" "$value"; done
    kill "$(cat "$G/xvfb.pid")"
}

for bus in none own; do
    for n in $(seq 3 40); do echo "$bus -n $n"; done
    for mb in $(seq 60 20 600); do echo "$bus -v $((mb * 1024))"; done
done >"$WORK/starts"
groups=$(($(nproc) < 8 ? $(nproc) + 1 : 8))
for g in $(seq 0 $((groups - 1))); do
    awk -v g="$g" -v n="$groups" 'NR % n == g' "$WORK/starts" | group "$g" >"$WORK/results$g" &
done
wait
sort -k1,1 -k2,2 -k3,3n "$WORK"/results* >"$WORK/results"

# The table: each run of one outcome as a range of limits.
awk '{ key = $1 " " $2; if (key != last || $4 != what) { if (last != "") print last, from "-" to, what; last = key; what = $4; from = $3 }
       to = $3 } END { print last, from "-" to, what }' "$WORK/results" | sed 's/^none/no bus:/; s/^own/a bus: /; s/^/e2e: /'
! grep ' bad ' "$WORK/results" >&2 || fail "the starts above broke the rules"
for bus in none own; do
    for option in -n -v; do
        outcomes="$(awk -v b="$bus" -v o="$option" '$1 == b && $2 == o { print $4 }' "$WORK/results" | uniq | tr '\n' ' ')"
        # Upwards: the loader's own failures, then the refusals, then windows only.
        [[ "$outcomes" =~ ^(loader )*line( line)*( window)+\ $ ]] ||
            fail "with bus $bus, under ulimit $option upwards: $outcomes, not refusals then windows"
    done
done

start_xvfb
(cd "$TILES" && without_caller_qt -u XDG_RUNTIME_DIR QT_FATAL_WARNINGS=1 "$GAME") 2>"$WORK/err" >/dev/null </dev/null
STATUS=$?
[ "$STATUS" = 134 ] || fail "with QT_FATAL_WARNINGS=1: status $STATUS, not Qt's abort (134): $(cat "$WORK/err")"
grep -q '^QStandardPaths: XDG_RUNTIME_DIR not set' "$WORK/err" || fail "with QT_FATAL_WARNINGS=1: Qt's warning was lost:
$(cat "$WORK/err")"
echo "e2e: with QT_FATAL_WARNINGS=1 Qt's warning showed before its abort: $(head -n1 "$WORK/err")"
