#!/usr/bin/env bash
# The log viewer at scale, measured by hand through the reader program as the
# console runs it: a classic log and a channel of 100,000 records each, the
# first page (target 300 ms) and a page after a scroll (50 ms), a filter over
# each whole log (2 s), and the HTML report of 10,000 filtered records (1 s).
. "$(dirname "$0")/benchenv.sh"

bench_build logview_bench spanlog Logsift Quillon Lanbridge corvana-regsvr

echo "building the world..."
"$build/bin/logview_bench" build "$work"
for m in Lanbridge Logsift Quillon; do "$build/bin/corvana-regsvr" --world "$work/logs.db" "$build/lib/corvana/lib$m.so" >/dev/null; done
"$build/bin/spanlog" --regserver --world "$work/logs.db"
for step in page filter report; do
  "$build/bin/logview_bench" "$step" "$work"
done
