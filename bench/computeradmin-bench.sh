#!/usr/bin/env bash
# The services window on a computer with 2,000 services and the shares window
# on one with 1,000 shares, measured by hand from InitForm to the filled list,
# each in its own process. Targets: under 300 ms each.
. "$(dirname "$0")/benchenv.sh"

bench_build computeradmin_bench

echo "building the world..."
"$build/bin/computeradmin_bench" build "$work"
for what in services shares; do
  "$build/bin/computeradmin_bench" "$what" "$work"
done
