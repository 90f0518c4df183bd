#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# A player's build: tests off and the test libraries hidden, as on a machine that lacks them.
# Configuring must succeed and the game must build; no test or benchmark target may exist.
#   build_game_only.sh SOURCEDIR
set -u
SOURCE="$1"
fail() { echo "game-only: $*" >&2; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cmake -S "$SOURCE" -B "$WORK/build" -G Ninja -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$WORK/configure.log" 2>&1 \
    || fail "configure failed: $(cat "$WORK/configure.log")"
grep -q '^CMAKE_BUILD_TYPE:STRING=RelWithDebInfo$' "$WORK/build/CMakeCache.txt" \
    || fail "the build type is not a cache value defaulting to RelWithDebInfo"
TARGETS="$(ninja -C "$WORK/build" -t targets all | sed 's/:.*//')"
grep -E '(^|/)(test_[a-z_]+|bench_[a-z_]+|boardshot)$' <<<"$TARGETS" && fail "test or benchmark targets exist"
cmake --build "$WORK/build" --target grimstol >"$WORK/build.log" 2>&1 || fail "building the game failed: $(tail -n 30 "$WORK/build.log")"
[ -x "$WORK/build/grimstol" ] || fail "no program built"
echo "game-only: configured without the test libraries and built the game"
