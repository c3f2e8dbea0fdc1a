#!/usr/bin/env bash
# Directory searches side by side, measured by hand: generates the network of
# the import bench (100,000 users, 10,000 computers), builds our world from it
# and loads the same entries into a private OpenLDAP server (slapd, mdb, with
# equality indexes on objectClass, sAMAccountName and cn and a substring index
# on cn), started on a socket in the scratch folder, never as a service, and
# stopped at the end. Four searches run as whole programs that print every
# row to a file, ours (corvana-call --query) and ldapsearch's, in pairs
# measured within moments of each other:
#   all users, three attributes, paged
#   one account by sAMAccountName
#   a substring of the name, (name=*smith*) ((cn=*smith*) for slapd)
#   disabled accounts, a bitwise match on userAccountControl
# Each search has a block of its own: one unmeasured run of each side first
# (both read their files into the cache), then the pairs, whose order
# alternates (ours first in the odd pairs, slapd's first in the even ones).
# Prints for each the median time and peak memory of both, the rows each
# found, and the median of the pairs' ratios (ours over theirs) with each
# pair's ratio. Then runs directory_bench on the same world (the searches in
# one process, for profiling).
# Target: every ratio below 1.
#   CORVANA_BENCH_USERS, CORVANA_BENCH_COMPUTERS   the network's size
#   CORVANA_BENCH_RUNS                             paired runs (default 15: a single
#                                                  search of 15 ms swings by a fifth
#                                                  from one run to the next)
#   CORVANA_BENCH_FIXTURE                          a fixture to use instead of generating one
. "$(dirname "$0")/benchenv.sh"

users=${CORVANA_BENCH_USERS:-100000}
computers=${CORVANA_BENCH_COMPUTERS:-10000}
runs=${CORVANA_BENCH_RUNS:-15}
slapd_pid=
cleanup() {
  if [ -n "$slapd_pid" ]; then
    kill "$slapd_pid" 2>/dev/null || true
    wait "$slapd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

ol=$("$src/bench/directory/install-openldap.sh")
bench_build corvana-world corvana-call directory_bench

if [ -n "${CORVANA_BENCH_FIXTURE:-}" ]; then
  ln -s "$(realpath "$CORVANA_BENCH_FIXTURE")" "$work/net.json"
else
  echo "generating $users users and $computers computers..."
  python3 "$src/tools/worldgen/gen_demo.py" --users "$users" --computers "$computers" -o "$work/net.json"
fi
python3 "$src/bench/import/fixture_ldif.py" "$work/net.json" --ldif "$work/net.ldif" --schema "$work/net.schema" \
  --walk "$work/walk.txt" --suffix-file "$work/suffix" >/dev/null
suffix=$(cat "$work/suffix")
# The first domain: its DN and its first controller, which our searches name.
read -r domain dc < <(python3 -c '
import json, sys
d = [d for d in json.load(open(sys.argv[1]))["domains"] if d.get("kind", "ad") == "ad" and d.get("dn")][0]
print(d["dn"], d["controllers"][0])' "$work/net.json")
echo "building our world..."
"$build/bin/corvana-world" --world "$work/net.db" init --from "$work/net.json" >/dev/null

# slapd compares userAccountControl as a number, so that its bitwise rule applies.
sed -i "s/NAME 'userAccountControl' EQUALITY caseIgnoreMatch SUBSTR caseIgnoreSubstringsMatch SYNTAX [0-9.]*/NAME 'userAccountControl' EQUALITY integerMatch ORDERING integerOrderingMatch SYNTAX 1.3.6.1.4.1.1466.115.121.1.27/" \
  "$work/net.schema"
grep -q "'userAccountControl' EQUALITY integerMatch" "$work/net.schema" || { echo "userAccountControl is not in the schema" >&2; exit 1; }
export LD_LIBRARY_PATH="$ol/usr/lib/x86_64-linux-gnu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
mkdir -p "$work/mdb"
cat >"$work/slapd.conf" <<CONF
include $work/net.schema
modulepath $ol/usr/lib/ldap
moduleload back_mdb
pidfile $work/slapd.pid
sizelimit unlimited
database mdb
maxsize 17179869184
suffix "$suffix"
directory $work/mdb
index objectClass eq
index sAMAccountName eq
index cn eq,sub
CONF
echo "loading slapd..."
"$ol/usr/sbin/slapadd" -q -f "$work/slapd.conf" -l "$work/net.ldif"
socket="$work/ldapi"
uri="ldapi://$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "$socket")"
"$ol/usr/sbin/slapd" -f "$work/slapd.conf" -h "$uri" -d 0 >"$work/slapd.log" 2>&1 &
slapd_pid=$!
for _ in $(seq 100); do
  "$ol/usr/bin/ldapsearch" -x -H "$uri" -b "$suffix" -s base >/dev/null 2>&1 && break
  sleep 0.1
done
"$ol/usr/bin/ldapsearch" -x -H "$uri" -b "$suffix" -s base >/dev/null || { cat "$work/slapd.log" >&2; exit 1; }

# measure FILE PATTERN COMMAND...: runs the command, appends "microseconds KB
# rows" to FILE (rows: the output's lines matching PATTERN). The previous
# output is removed before the clock starts: truncating the 12 MB of an
# all-users search as the next command opens the file takes as long as a
# whole one-account search, and was counted to whichever side came next.
measure() {
  local into=$1 pattern=$2 t0 t1 rows
  shift 2
  rm -f "$work/last.out"
  t0=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/mem.out" "$@" >"$work/last.out" 2>"$work/last.err" ||
    { echo "failed: $*" >&2; cat "$work/last.err" >&2; exit 1; }
  t1=$(date +%s%N)
  rows=$(grep -c "$pattern" "$work/last.out" || true)
  echo "$(( (t1 - t0) / 1000 )) $(tail -n 1 "$work/mem.out") $rows" >>"$work/$into"
}

call=("$build/bin/corvana-call" --world "$work/net.db" --query)
base="<LDAP://$dc/$domain>"
names=(all-users one-account name-substring disabled)
labels=("all users, 3 attributes, paged" "one account by sAMAccountName" "(name=*smith*)" "disabled, bitwise userAccountControl")
ours_of() {
  case $1 in
    all-users) echo "$base;(&(objectCategory=person)(objectClass=user));sAMAccountName,cn,ADsPath;subtree" ;;
    one-account) echo "$base;(sAMAccountName=pmiller);sAMAccountName,cn,ADsPath;subtree" ;;
    name-substring) echo "$base;(name=*smith*);name,ADsPath;subtree" ;;
    disabled) echo "$base;(userAccountControl:1.2.840.113556.1.4.803:=2);sAMAccountName,ADsPath;subtree" ;;
  esac
}
# slapd's side of each search as a script of its own, run as a whole program,
# below the same domain as ours.
filters=("(&(objectClass=user)(!(objectClass=computer)))" "(sAMAccountName=pmiller)" "(cn=*smith*)"
         "(userAccountControl:1.2.840.113556.1.4.803:=2)")
attributes=("-E pr=1000/noprompt sAMAccountName cn" "sAMAccountName cn" "cn" "sAMAccountName")
for i in "${!names[@]}"; do
  printf '#!/bin/sh\nexec %q -x -LLL -o ldif-wrap=no -H %q -b %q -s sub %q %s\n' \
    "$ol/usr/bin/ldapsearch" "$uri" "$domain" "${filters[$i]}" "${attributes[$i]}" >"$work/ldap-${names[$i]}.sh"
  chmod +x "$work/ldap-${names[$i]}.sh"
done

measure_ours() { measure "ours.$1" '^{' "${call[@]}" "$(ours_of "$1")"; }
measure_slapd() { measure "slapd.$1" '^dn:' "$work/ldap-$1.sh"; }
echo "load: $(uptime)"
for n in "${names[@]}"; do
  echo "$n: $runs pairs..."
  "${call[@]}" "$(ours_of "$n")" >/dev/null
  "$work/ldap-$n.sh" >/dev/null
  for run in $(seq "$runs"); do
    if (( run % 2 )); then measure_ours "$n"; measure_slapd "$n"
    else measure_slapd "$n"; measure_ours "$n"; fi
  done
done

# The median of a column (1 microseconds, 2 peak KB, 3 rows) of a measurement file.
median() { cut -d' ' -f"$2" "$work/$1" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
echo
echo "directory searches, whole programs (median of $runs paired runs, order alternated; ratio: ours over slapd's, median of the pairs):"
printf '  %-38s %21s %23s %s\n' "search" "corvana-call --query" "ldapsearch on slapd" "ratio"
for i in "${!names[@]}"; do
  n=${names[$i]}
  each=$(paste -d' ' "$work/ours.$n" "$work/slapd.$n" | awk '{printf " %.2f", $1 / $4}')
  ratio=$(echo "$each" | tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}')
  awk -v l="${labels[$i]}" -v ot="$(median "ours.$n" 1)" -v om="$(median "ours.$n" 2)" -v orows="$(median "ours.$n" 3)" \
      -v st="$(median "slapd.$n" 1)" -v sm="$(median "slapd.$n" 2)" -v srows="$(median "slapd.$n" 3)" -v r="$ratio" -v e="$each" \
      'BEGIN {printf "  %-38s %8.1f ms %4.0f MB %6d  %8.1f ms %4.0f MB %6d  %5.2f   pairs:%s\n", l, ot / 1000, om / 1024, orows, st / 1000, sm / 1024, srows, r, e}'
done

echo "load: $(uptime)"

echo
echo "the same searches in one process (directory_bench):"
CORVANA_BENCH_WORLD="$work/net.db" CORVANA_BENCH_BASE="$base" "$build/bin/directory_bench"
