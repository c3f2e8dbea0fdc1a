#!/usr/bin/env bash
# The user account dialog at scale, measured by hand: builds a world with an
# Active Directory domain of 100,000 users and 200 groups, then opens the
# dialog on a user who belongs to all 200 groups (the domain's groups listed
# as candidates), and presses OK on a new user with 20 groups and 5 rights,
# each run in its own process.
# Targets: opening under 500 ms, OK under 300 ms.
. "$(dirname "$0")/benchenv.sh"

bench_build userdialog_bench

echo "building the world..."
"$build/bin/userdialog_bench" build "$work"
for form in open ok; do
  "$build/bin/userdialog_bench" "$form" "$work"
done
