#!/usr/bin/env bash
# Importing a large network side by side, measured by hand: generates a world
# fixture of 100,000 users and 10,000 computers, writes its directory entries
# as LDIF, and loads the same entries into
#   corvana-world init            (the whole fixture: directory, accounts, computers)
#   slapadd -q (OpenLDAP, mdb)    in a temporary folder, never as a service
#   ldbadd (Samba ldb, tdb)
#   sqlite3                       writing exactly the rows and indexes of our world,
#                                 copied from it, with the pragmas our import uses:
#                                 once as SQLite copies a table into an empty one of
#                                 the same shape (whole records and sorted index
#                                 entries, never decoded), and once row by row (each
#                                 row decoded, its record built and its indexes
#                                 updated in the order the rows come, as any writer's)
# slapd indexes the attributes that our directory searches look up by value;
# ldb loads without an index list (its one record per indexed value makes a
# load of this size take many minutes), as a plain ldbadd does.
# Then lists the users: our EnumUsers walk through `corvana-call --script`
# (one call per user) against ldbsearch of the same users. Prints the median
# time and peak memory of each over the paired runs, and the ratio of each pair
# (ours over theirs, from the same run) with their median.
# Targets: our import faster than slapadd and ldbadd and within 1.5 times
# SQLite; peak memory under 250 MB at 100,000 users (400 MB at 300,000); the
# walk at most 0.4 times ldbsearch.
#   CORVANA_BENCH_USERS, CORVANA_BENCH_COMPUTERS   the network's size
#   CORVANA_BENCH_RUNS                             paired runs (default 3)
#   CORVANA_BENCH_FIXTURE                          a fixture to use instead of generating one
. "$(dirname "$0")/benchenv.sh"

users=${CORVANA_BENCH_USERS:-100000}
computers=${CORVANA_BENCH_COMPUTERS:-10000}
runs=${CORVANA_BENCH_RUNS:-3}

ol=$("$src/bench/import/install-tools.sh")
bench_build corvana-world corvana-call corvana-regsvr Lanbridge

if [ -n "${CORVANA_BENCH_FIXTURE:-}" ]; then
  ln -s "$(realpath "$CORVANA_BENCH_FIXTURE")" "$work/net.json"
else
  echo "generating $users users and $computers computers..."
  python3 "$src/tools/worldgen/gen_demo.py" --users "$users" --computers "$computers" -o "$work/net.json"
fi
walk_users=$(python3 "$src/bench/import/fixture_ldif.py" "$work/net.json" --ldif "$work/net.ldif" --schema "$work/net.schema" \
             --walk "$work/walk.txt" --suffix-file "$work/suffix")
suffix=$(cat "$work/suffix")
corp=$(grep -m 2 '^dn: ' "$work/net.ldif" | tail -n 1 | sed 's/^dn: //')
echo "fixture $(du -mL "$work/net.json" | cut -f1) MB, LDIF $(du -m "$work/net.ldif" | cut -f1) MB, $walk_users users to list"

# The attributes our directory searches look up by value.
indexed=(objectClass cn ou dc sn givenName mail userPrincipalName dNSHostName uNCName printerName serverName sAMAccountName)
export LD_LIBRARY_PATH="$ol/usr/lib/x86_64-linux-gnu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
mkdir -p "$work/mdb"
{
  echo "include $work/net.schema"
  echo "modulepath $ol/usr/lib/ldap"
  echo "moduleload back_mdb"
  echo "database mdb"
  echo "maxsize 17179869184"
  echo "suffix \"$suffix\""
  echo "directory $work/mdb"
  echo "index objectClass eq"
  known=()
  for a in "${indexed[@]:1}"; do grep -qim1 "^$a::\? " "$work/net.ldif" && known+=("$a"); done
  echo "index $(IFS=,; echo "${known[*]}") eq"
} >"$work/slapd.conf"
# Runs a command under /usr/bin/time; appends "seconds KB" to the file named first.
measure() {
  local into=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time.out" "$@" >"$work/last.out" 2>"$work/last.err" ||
    { echo "failed: $*" >&2; cat "$work/last.err" >&2; exit 1; }
  cat "$work/time.out" >>"$work/$into"
}

sqlite_copy() {
  # Our world's tables and indexes, filled from it in one transaction, the
  # indexes built after the rows. A WHERE clause ($2) keeps SQLite from copying
  # records whole, so that each row is written as an insert writes it.
  {
    echo "PRAGMA page_size=16384; PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; PRAGMA cache_size=-32768; PRAGMA foreign_keys=OFF;"
    echo "ATTACH '$work/world.db' AS ours;"
    sqlite3 "$work/world.db" "SELECT sql || ';' FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"
    echo "BEGIN;"
    sqlite3 "$work/world.db" "SELECT 'INSERT INTO main.\"' || name || '\" SELECT * FROM ours.\"' || name || '\"$2;' FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"
    echo "COMMIT;"
    echo "PRAGMA cache_size=-4096; PRAGMA threads=7;"
    sqlite3 "$work/world.db" "SELECT sql || ';' FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL"
  } >"$work/$1.sql"
}

# sqlite_import HOW WHERE: SQLite's import of our world's rows (sqlite_copy).
sqlite_import() {
  [ -f "$work/$1.sql" ] || sqlite_copy "$1" "$2"
  rm -f "$work/$1.db"
  measure "sqlite-$1.import" sh -c "sqlite3 '$work/$1.db' <'$work/$1.sql'"
}

cat >"$work/walk-ldb.sh" <<WALK
#!/bin/sh
exec ldbsearch -H "tdb://$work/net.ldb" -b "$corp" "(&(objectClass=user)(!(objectClass=computer)))" sAMAccountName
WALK
chmod +x "$work/walk-ldb.sh"

for run in $(seq "$runs"); do
  echo "run $run of $runs..."
  rm -f "$work"/world.db*
  # Each tool's import follows ours closely, those with the tightest targets
  # first: a pair's ratio is then least moved by the machine's drift.
  measure ours.import "$build/bin/corvana-world" --world "$work/world.db" init --from "$work/net.json"
  sqlite_import rows " WHERE 1"
  rm -rf "$work/mdb"/*
  measure slapadd.import "$ol/usr/sbin/slapadd" -q -f "$work/slapd.conf" -l "$work/net.ldif"
  sqlite_import copy ""
  rm -f "$work/net.ldb"
  measure ldbadd.import ldbadd -H "tdb://$work/net.ldb" "$work/net.ldif"
  "$build/bin/corvana-regsvr" --world "$work/world.db" "$build/lib/corvana/libLanbridge.so" >/dev/null
  measure ours.walk env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$build/bin/corvana-call" --world "$work/world.db" LANBRIDGE.LanbridgeCtrl.1 --script "$work/walk.txt"
  listed=$(grep -c '"result": true' "$work/last.out" || true)
  measure ldb.walk "$work/walk-ldb.sh"
  found=$(grep -c '^sAMAccountName: ' "$work/last.out" || true)
done

# The median of a column (1 time, 2 peak KB) of a measurement file.
median() { cut -d' ' -f"$2" "$work/$1" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
row() { awk -v t="$(median "$2" 1)" -v m="$(median "$2" 2)" -v l="$1" 'BEGIN {printf "  %-36s %8.2f s %8.0f MB\n", l, t, m / 1024}'; }
# Each run's pair is measured within seconds of each other, so the ratio of a
# pair is steadier than the ratio of medians taken minutes apart when the
# machine's speed drifts: prints the median of the pairs' ratios, then each.
ratio() {
  paste -d' ' "$work/$2" "$work/$3" | awk -v l="$1" '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      return v[int((n + 1) / 2)]
    }
    { n++; t[n] = $1 / $3; m[n] = $2 / $4; each = each sprintf(" %.2f", t[n]) }
    END { printf "  %-36s time %5.2fx   memory %5.2fx   pairs:%s\n", l, median(t, n), median(m, n), each }'
}

echo
echo "import of the network (median of $runs):"
row "corvana-world init" ours.import
row "slapadd -q (OpenLDAP mdb)" slapadd.import
row "ldbadd (ldb tdb)" ldbadd.import
row "sqlite3, our tables copied whole" sqlite-copy.import
row "sqlite3, our rows written one by one" sqlite-rows.import
ratio "ours / slapadd" ours.import slapadd.import
ratio "ours / ldbadd" ours.import ldbadd.import
ratio "ours / sqlite3 copying" ours.import sqlite-copy.import
ratio "ours / sqlite3 writing rows" ours.import sqlite-rows.import
echo
echo "listing the users (median of $runs):"
row "corvana-call EnumUsers ($listed calls)" ours.walk
row "ldbsearch ($found entries)" ldb.walk
ratio "ours / ldbsearch" ours.walk ldb.walk
