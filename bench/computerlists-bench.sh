#!/usr/bin/env bash
# The organizational-unit tree and the "All Computers" category at scale,
# measured by hand: builds a directory domain whose unit holds 10,000 units
# and whose browse list holds 10,000 computers, then opens that unit in the
# tree and lists the category, each in its own process.
# Targets: opening the unit under 200 ms, "All Computers" under 500 ms.
. "$(dirname "$0")/benchenv.sh"

bench_build computerlists_bench

echo "building the world..."
"$build/bin/computerlists_bench" build "$work"
for what in expand all-computers; do
  "$build/bin/computerlists_bench" "$what" "$work"
done
