#!/usr/bin/env bash
# Reading speed of the saved-log readers against the reference readers: every
# record of each sample, with full XML for channel logs, in records per second,
# side by side with evtxexport / evtexport and the ratio (the target is 10).
# Uses a release build of corvana-evtdump in build-bench/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CORVANA_BENCH_BUILD:-$root/build-bench}"
samples="$root/../shared/samples"
rounds="${ROUNDS:-5}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANA_TESTS=OFF >/dev/null
cmake --build "$build" --target corvana-evtdump >/dev/null
ours="$build/bin/corvana-evtdump"

seconds() {   # seconds per run of the command: the best of $rounds timings of enough runs to last 0.2 s
  local best=999999 runs=1 start end t
  while :; do
    start=$(date +%s.%N)
    for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1; done
    end=$(date +%s.%N)
    t=$(echo "$start $end $runs" | awk '{print ($2 - $1) / $3}')
    if awk -v s="$start" -v e="$end" 'BEGIN { exit !(e - s < 0.2) }'; then runs=$((runs * 4)); else break; fi
  done
  for _ in $(seq "$rounds"); do
    start=$(date +%s.%N)
    for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1; done
    end=$(date +%s.%N)
    t=$(echo "$start $end $runs" | awk '{print ($2 - $1) / $3}')
    best=$(echo "$t $best" | awk '{print ($1 < $2) ? $1 : $2}')
  done
  echo "$best"
}

printf "%-50s %8s %14s %14s %8s\n" file records "ours rec/s" "theirs rec/s" ratio
for f in "$samples"/evtx/*.evtx "$samples"/evt/*.[Ee]vt; do
  case "$f" in *.evtx) theirs=(evtxexport -f xml "$f") ;; *) theirs=(evtexport "$f") ;; esac
  n=$("$ours" "$f" 2>/dev/null | grep -c -E '^<Event|^Event number' || true)
  [ "$n" -gt 0 ] || continue
  a=$(seconds "$ours" "$f"); b=$(seconds "${theirs[@]}")
  awk -v f="$(basename "$f")" -v n="$n" -v a="$a" -v b="$b" 'BEGIN {
    printf "%-50s %8d %14.0f %14.0f %8.1f\n", f, n, n / a, n / b, b / a }'
done
