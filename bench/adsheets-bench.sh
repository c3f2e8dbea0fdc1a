#!/usr/bin/env bash
# The directory sheets at scale, measured by hand: builds a world with an
# Active Directory domain of 100,000 users, then opens a user's sheet and
# lists the manager picker, each in its own process.
# Targets: the sheet under 200 ms, the picker under 1 s.
. "$(dirname "$0")/benchenv.sh"

bench_build adsheets_bench msado

echo "building the world..."
"$build/bin/adsheets_bench" build "$work"
for what in open picker; do
  "$build/bin/adsheets_bench" "$what" "$work"
done
