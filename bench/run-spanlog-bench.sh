#!/usr/bin/env bash
# Paging a 100,000-record channel through Spanlog from another process: the
# time of 1,000 ViewNextLogRecord calls made by corvana-call on the
# "CVEVTFileWrapper2.ELWrapper2" local server (target: under 0.3 s), measured
# as the difference between a run that opens the log and reads 1,000 records
# and one that only opens it. Uses a release build in build-bench/.
. "$(dirname "$0")/benchenv.sh"
bench_build spanlog Logsift Quillon Lanbridge corvana-regsvr corvana-call corvana-world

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

open="LogType = i:3
ElementArraySize = i:100
OpenLog
"
{ printf '%s' "$open"; } > "$work/open.txt"
{ printf '%s' "$open"; for _ in $(seq 1000); do echo "ViewNextLogRecord &s: &s: &s: &s: &i:0 &s: &s: &s:"; done; } > "$work/read.txt"

best() {   # the best of five runs of a script, in seconds
  local b=999 start end t
  for _ in 1 2 3 4 5; do
    start=$(date +%s.%N)
    "$build/bin/corvana-call" --world "$world" CVEVTFileWrapper2.ELWrapper2 --script "$1" >/dev/null 2>&1
    end=$(date +%s.%N)
    t=$(echo "$start $end" | awk '{print $2 - $1}')
    b=$(echo "$t $b" | awk '{print ($1 < $2) ? $1 : $2}')
  done
  echo "$b"
}
o=$(best "$work/open.txt"); r=$(best "$work/read.txt")
awk -v o="$o" -v r="$r" 'BEGIN { printf "open only %.3f s, open and 1000 records %.3f s: 1000 records in %.3f s (target 0.3 s)\n", o, r, r - o }'
