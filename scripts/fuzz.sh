#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a
# bounded time on a copy of its seed corpus.
#   scripts/fuzz.sh [seconds-per-target]   (default 15)
# Exits non-zero on any crash, hang, leak or memory limit hit; the input that
# caused it is kept under build-fuzz/findings/.
set -eu -o pipefail

seconds="${1:-15}"
case "$seconds" in '' | *[!0-9]*) echo "usage: $0 [seconds-per-target]" >&2; exit 2 ;; esac

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DGRIMSTOL_FUZZ=ON -DGRIMSTOL_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j 4 --target fuzz_convert fuzz_picture

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for target in convert picture; do
  corpus="$work/$target"
  mkdir -p "$corpus" "$work/$target-artifacts"
  cp -r "$root/fuzz/corpus/$target/." "$corpus/"
  log="$work/$target.log"
  # libFuzzer tries nothing longer than its largest seed (at least 4096 bytes) unless told, grows
  # its inputs slowly, prefers small ones and drops seeds that reach no new branch of ours (a
  # large picture takes the same branches as a small one). Pictures are tried up to 64 KiB from
  # the start, the large seeds of every depth are kept to mutate, and the values the header
  # checks compare count as coverage too.
  limit=()
  [ "$target" = picture ] && limit=(-max_len=65536 -len_control=0 -keep_seed=1 -prefer_small=0 -use_value_profile=1)
  rc=0
  "$build/fuzz/fuzz_$target" "$corpus" "${limit[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -print_final_stats=1 -artifact_prefix="$work/$target-artifacts/" >"$log" 2>&1 || rc=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  elapsed="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)"
  rate=""
  if [ -n "$runs" ] && [ -n "$elapsed" ] && [ "$elapsed" -gt 0 ]; then
    rate=", $((runs / elapsed))/s"
  fi
  if [ "$rc" -ne 0 ] || [ -n "$(ls -A "$work/$target-artifacts")" ]; then
    echo "fuzz_$target: FINDING after ${runs:-?} executions (exit $rc)"
    tail -n 40 "$log"
    mkdir -p "$build/findings"
    cp -r "$work/$target-artifacts/." "$build/findings/" 2>/dev/null || true
    cp "$log" "$build/findings/fuzz_$target.log"
    echo "inputs and log kept in $build/findings/"
    status=1
  else
    # The last status line: "cov: edges ft: features corp: inputs/size lim: length limit".
    last="$(grep -E '^#[0-9]+' "$log" | tail -n 1)"
    cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
    ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
    corp="$(sed -n 's/.* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\).*/\1/p' <<<"$last")"
    lim="$(sed -n 's/.* lim: \([0-9]*\).*/\1/p' <<<"$last")"
    # The inputs libFuzzer kept are named by their SHA-1, the seeds are not.
    found="$(find "$corpus" -type f -regextype egrep -regex '.*/[0-9a-f]{40}')"
    new="$(grep -c . <<<"$found" || true)"
    large="$( (grep . <<<"$found" || true) | xargs -r stat -c %s | awk '$1 > 4096' | wc -l)"
    echo "fuzz_$target: ${runs:-?} executions in ${elapsed:-?} s${rate}, ${cov:-?} edges, ${ft:-?} features," \
      "corpus ${corp:-?}, $new inputs kept ($large over 4 KiB), length limit ${lim:-?}, no findings"
    grep "^fuzz_$target: .* over 4 KiB" "$log" | tail -n 1 || true
  fi
done
exit "$status"
