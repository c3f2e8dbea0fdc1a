# What every benchmark script starts with, sourced as its first line:
#   . "$(dirname "$0")/benchenv.sh"
# Stops at the first failure, runs headless, and names
#   $src    the source tree
#   $build  the release build tree (CORVANA_BENCH_BUILD to use another)
#   $work   a scratch folder, removed when the script ends (a script that
#           needs more cleaning sets its own trap and removes $work in it)
set -euo pipefail

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${CORVANA_BENCH_BUILD:-$src/build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# bench_build TARGET...: configures the release tree with the benchmarks and
# builds the targets, quietly unless the build fails.
bench_build() {
  if ! { cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANA_BENCH=ON -DCORVANA_TESTS=OFF &&
         cmake --build "$build" -j 2 --target "$@"; } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    return 1
  fi
}
