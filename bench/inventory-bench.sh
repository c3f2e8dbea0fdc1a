#!/usr/bin/env bash
# The computer properties window at scale, measured by hand: builds a world
# with a computer of 5,000 installed programs and 500 Run values, then loads
# the window's five tabs in a process of its own.
# Target: under 1 s.
. "$(dirname "$0")/benchenv.sh"

bench_build inventory_bench

echo "building the world..."
"$build/bin/inventory_bench" build "$work"
"$build/bin/inventory_bench" load "$work"
