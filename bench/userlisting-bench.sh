#!/usr/bin/env bash
# The main window's user listing at scale, measured by hand: builds a world
# with an Active Directory domain and an NT 4 domain of 100,000 users each,
# then lists their users from the category click to the shown count, each run
# in its own process so that the peak memory is the console's.
# Targets: directory domain under 1 s, NT 4 domain (EnumUsers) under 1.5 s,
# peak memory under 300 MB.
. "$(dirname "$0")/benchenv.sh"

bench_build userlisting_bench

echo "building the worlds..."
"$build/bin/userlisting_bench" build "$work"
for form in ad ad-all nt4; do
  "$build/bin/userlisting_bench" "$form" "$work"
done
