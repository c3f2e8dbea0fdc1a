#!/usr/bin/env bash
# The directory sheets at scale, measured by hand: builds a world with an
# Active Directory domain of 100,000 users, then opens a user's sheet and
# lists the manager picker, each in its own process.
# Targets: the sheet under 200 ms, the picker under 1 s.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANA_BENCH_BUILD:-$src/build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANA_BENCH=ON -DCORVANA_TESTS=OFF >/dev/null
cmake --build "$build" -j3 --target adsheets_bench msado

export QT_QPA_PLATFORM=offscreen
echo "building the world..."
"$build/bin/adsheets_bench" build "$work"
for what in open picker; do
  "$build/bin/adsheets_bench" "$what" "$work"
done
