#!/usr/bin/env bash
# The group dialog at scale, measured by hand: builds a world with a
# directory group of 10,000 members, opens it in the group dialog and saves a
# change of 1,000 members. Targets: opening under 500 ms, saving under 1 s.
. "$(dirname "$0")/benchenv.sh"

bench_build group_bench

echo "building the world..."
"$build/bin/group_bench" build "$work"
"$build/bin/group_bench" run "$work"
