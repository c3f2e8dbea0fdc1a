#!/usr/bin/env bash
# Spanlog read from another process as a client reads it: the reader object
# made by its ProgID ("CVEVTFileWrapper2.ELWrapper2", Spanlog starting as a
# local server) and its records fetched in batches of ViewNextLogRecordXML
# calls (bench/spanlog_bench.cpp).
#
# 1. 1,000 records of a 100,000-record Security channel: opening the log and
#    reading them (target: under 0.3 s).
# 2. A saved log end to end: system.evtx, the largest sample, its chunks
#    repeated to about 12 MB, every record's XML written out, whole process
#    against whole process with evtxexport -f xml on the same file. Runs are
#    paired (ours, then theirs, $PAIRS times); the medians and the median of
#    the paired ratios are printed (records per second, ours over theirs: the
#    target is 1 or more).
# Uses a release build in build-bench/ (CORVANA_BENCH_BUILD for another).
. "$(dirname "$0")/benchenv.sh"
samples="${CORVANA_SAMPLES_DIR:-$src/../shared/samples}"
pairs="${PAIRS:-7}"
bench_build spanlog spanlog_bench Logsift Quillon Lanbridge corvana-regsvr corvana-world

python3 - "$work/fixture.json" <<'PY'
import json, sys
records = [{"recordNumber": n, "timeGenerated": 1200000000 + n, "eventId": 4624, "level": 4, "task": 12544,
            "keywords": 0x8020000000000000 - (1 << 64), "source": "Microsoft-Windows-Security-Auditing", "computer": "ADMIN01",
            "strings": [{"name": "TargetUserName", "value": f"user{n % 500}"}, {"name": "TargetDomainName", "value": "CORP"}]}
           for n in range(1, 100001)]
json.dump({"local": {"computer": "ADMIN01"},
           "computers": [{"name": "ADMIN01", "os": "6.0",
                          "logs": [{"name": "Security", "kind": "channel", "records": records}]}]}, open(sys.argv[1], "w"))
PY
world="$work/world.db"
"$build/bin/corvana-world" --world "$world" init --from "$work/fixture.json" >/dev/null
for m in Lanbridge Logsift Quillon; do "$build/bin/corvana-regsvr" --world "$world" "$build/lib/corvana/lib$m.so" >/dev/null; done
"$build/bin/spanlog" --regserver --world "$world"

echo "load: $(uptime)"
echo "1,000 records of a 100,000-record channel (best of 5):"
for _ in 1 2 3 4 5; do "$build/bin/spanlog_bench" channel "$world"; done | python3 -c '
import re, sys
lines = [l.rstrip() for l in sys.stdin if l.strip()]
best = min(lines, key=lambda l: int(re.search(r"open and 1000 records (\d+) ms", l).group(1)))
print("  " + best)'

sample="$samples/evtx/system.evtx"
size=$(stat -c %s "$sample")
times=$(( (12 * 1048576 + size - 1) / size ))
big="$work/system-x$times.evtx"
python3 "$src/bench/scalelog.py" "$sample" "$big" "$times"
echo
echo "$(basename "$sample") repeated $times times ($(( $(stat -c %s "$big") / 1048576 )) MB), end to end, $pairs paired runs:"
python3 - "$pairs" "$big" "$build/bin/spanlog_bench" "$world" <<'PY'
import statistics, subprocess, sys, time
pairs, big, bench, world = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
ours_cmd = [bench, "export", world, big]
theirs_cmd = ["evtxexport", "-f", "xml", big]

def records(cmd):
    out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    return sum(1 for line in out.splitlines() if line.startswith(b"<Event"))

def seconds(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start

n_ours, n_theirs = records(ours_cmd), records(theirs_cmd)
ours, theirs, ratios = [], [], []
for _ in range(pairs):
    a, b = seconds(ours_cmd), seconds(theirs_cmd)
    ours.append(a); theirs.append(b); ratios.append(b / a)
a, b = statistics.median(ours), statistics.median(theirs)
print(f"  ours (Spanlog from spanlog_bench): {n_ours} records, median {a:.3f} s, {n_ours / a:,.0f} records/s")
print(f"  anchor (evtxexport -f xml):        {n_theirs} records, median {b:.3f} s, {n_theirs / b:,.0f} records/s")
print(f"  median of the paired ratios (ours over theirs, records/s): {statistics.median(ratios):.2f} (target 1 or more)")
PY
echo "load: $(uptime)"
