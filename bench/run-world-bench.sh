#!/usr/bin/env bash
# The world at scale, measured by hand: generates a world of 100,000 users and
# 10,000 computers, times `corvana-world init` on it, measures the peak memory
# of `corvana-world show`, and runs world_bench (import and user enumeration).
# Targets: init under 15 s, enumeration under 150 ms, show under 150 MB.
. "$(dirname "$0")/benchenv.sh"

bench_build corvana-world world_bench

echo "generating the fixture..."
python3 "$src/tools/worldgen/gen_demo.py" --users 100000 --computers 10000 -o "$work/big.json"
ls -l "$work/big.json"

/usr/bin/time -f "corvana-world init: %e s, peak %M KB" \
  "$build/bin/corvana-world" --world "$work/big.db" init --from "$work/big.json"
/usr/bin/time -v "$build/bin/corvana-world" --world "$work/big.db" show >"$work/show.json" 2>"$work/show.time"
cat "$work/show.json"
echo "corvana-world show: peak $(awk -F': ' '/Maximum resident/ {print $2}' "$work/show.time") KB"

CORVANA_BENCH_FIXTURE="$work/big.json" "$build/bin/world_bench"
