#!/usr/bin/env bash
# The group dialog at scale, measured by hand: builds a world with a
# directory group of 10,000 members, opens it in the group dialog and saves a
# change of 1,000 members. Targets: opening under 500 ms, saving under 1 s.
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANA_BENCH_BUILD:-$src/build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANA_BENCH=ON -DCORVANA_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target group_bench

export QT_QPA_PLATFORM=offscreen
echo "building the world..."
"$build/bin/group_bench" build "$work"
"$build/bin/group_bench" run "$work"
