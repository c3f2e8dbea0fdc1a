#!/usr/bin/env bash
# The console's start-up, measured by hand: builds the console in release
# mode, makes a demo world with every component registered, and starts the
# console offscreen several times; each run ends as soon as the main window
# is shown (CORVANA_QUIT_WHEN_SHOWN). Reports each run's time from process
# start to the main window, and that time less the start-up's own three
# 100 ms pauses. Target: under 1 s beyond the pauses.
. "$(dirname "$0")/benchenv.sh"

runs=${CORVANA_BENCH_RUNS:-5}

bench_build corvan corvana-world corvana-regsvr Lanbridge corvan-help

# The demo network after the console's first run: the product key holds
# Created = "1", so no run stops at the first-run configuration dialog (the
# other settings read as their defaults).
python3 - "$src/worlds/demo.json" "$work/fixture.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
local = doc["local"]["computer"].upper()
machine = next(c for c in doc["computers"] if c["name"].upper() == local)
machine.setdefault("registry", {})["HKLM\\Software\\BrightmoorSoft\\Corvana"] = {"Created": "1"}
json.dump(doc, open(sys.argv[2], "w", encoding="utf-8"))
PY
"$build/bin/corvana-world" --world "$work/world.db" init --from "$work/fixture.json" >/dev/null
modules=("$build"/lib/corvana/*.so)
"$build/bin/corvana-regsvr" --world "$work/world.db" "${modules[@]}" >/dev/null

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
pauses=300
for i in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  CORVANA_QUIT_WHEN_SHOWN=1 "$build/bin/corvan" --world "$work/world.db" 2>"$work/err.txt"
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  echo "run $i: ${ms} ms to the main window, $(( ms - pauses )) ms beyond the pauses"
  # The offscreen platform's own notes (no raise, no size hints) are not the console's.
  grep -v '^This plugin does not support' "$work/err.txt" >"$work/console-err.txt" || true
  [ ! -s "$work/console-err.txt" ] || { echo "standard error:"; cat "$work/console-err.txt"; }
done
