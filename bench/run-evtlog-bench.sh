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

seconds() {   # the best of $rounds runs of the command, in seconds
  local best=999999 t
  for _ in $(seq "$rounds"); do
    t=$( { /usr/bin/time -f %e "$@" >/dev/null 2>/dev/null; } 2>&1 | tail -1)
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
    a = (a < 0.001) ? 0.001 : a; b = (b < 0.001) ? 0.001 : b;
    printf "%-50s %8d %14.0f %14.0f %8.1f\n", f, n, n / a, n / b, b / a }'
done
