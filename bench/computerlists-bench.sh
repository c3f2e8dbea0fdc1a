#!/usr/bin/env bash
# The organizational-unit tree and the "All Computers" category at scale,
# measured by hand: builds a directory domain whose unit holds 10,000 units
# and whose browse list holds 10,000 computers, then opens that unit in the
# tree and lists the category, each in its own process.
# Targets: opening the unit under 200 ms, "All Computers" under 500 ms.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANA_BENCH_BUILD:-$src/build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANA_BENCH=ON -DCORVANA_TESTS=OFF >/dev/null
cmake --build "$build" -j3 --target computerlists_bench

export QT_QPA_PLATFORM=offscreen
echo "building the world..."
"$build/bin/computerlists_bench" build "$work"
for what in expand all-computers; do
  "$build/bin/computerlists_bench" "$what" "$work"
done
