#!/usr/bin/env bash
# The user account dialog at scale, measured by hand: builds a world with an
# Active Directory domain of 100,000 users and 200 groups, then opens the
# dialog on a user who belongs to all 200 groups (the domain's groups listed
# as candidates), and presses OK on a new user with 20 groups and 5 rights,
# each run in its own process.
# Targets: opening under 500 ms, OK under 300 ms.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANA_BENCH_BUILD:-$src/build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANA_BENCH=ON -DCORVANA_TESTS=OFF >/dev/null
cmake --build "$build" -j3 --target userdialog_bench

export QT_QPA_PLATFORM=offscreen
echo "building the world..."
"$build/bin/userdialog_bench" build "$work"
for form in open ok; do
  "$build/bin/userdialog_bench" "$form" "$work"
done
