#!/usr/bin/env bash
# Directory searches at scale, measured by hand: generates 100,000 users,
# builds a world from them and runs directory_bench; then loads the same
# entries into a private OpenLDAP server (slapd, mdb) started in a temporary
# folder and runs the same two searches with ldapsearch, beside the same two
# run by corvana-call --query (both as programs that print every row).
# Targets: the two-term search under 50 ms, all users paged under 1 s.
. "$(dirname "$0")/benchenv.sh"

users=${CORVANA_BENCH_USERS:-100000}
slapd_pid=
cleanup() {
  [ -n "$slapd_pid" ] && kill "$slapd_pid" 2>/dev/null && wait "$slapd_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

bench_build corvana-world corvana-call directory_bench

echo "generating $users users..."
python3 "$src/bench/directory/gen_directory.py" --users "$users" --json "$work/dir.json" --ldif "$work/dir.ldif"
"$build/bin/corvana-world" --world "$work/dir.db" init --from "$work/dir.json" >/dev/null

CORVANA_BENCH_WORLD="$work/dir.db" "$build/bin/directory_bench"

# The same entries in OpenLDAP.
ol=$("$src/bench/directory/install-openldap.sh")
export LD_LIBRARY_PATH="$ol/usr/lib/x86_64-linux-gnu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
mkdir -p "$work/mdb"
cat >"$work/slapd.conf" <<CONF
include $ol/etc/ldap/schema/core.schema
include $ol/etc/ldap/schema/cosine.schema
include $ol/etc/ldap/schema/inetorgperson.schema
modulepath $ol/usr/lib/ldap
moduleload back_mdb
pidfile $work/slapd.pid
sizelimit unlimited
database mdb
maxsize 4294967296
suffix "dc=bench,dc=test"
rootdn "cn=admin,dc=bench,dc=test"
directory $work/mdb
index objectClass eq
index sn,cn,uid eq
CONF
"$ol/usr/sbin/slapadd" -q -f "$work/slapd.conf" -l "$work/dir.ldif"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$ol/usr/sbin/slapd" -f "$work/slapd.conf" -h "ldap://127.0.0.1:$port/" -d 0 >"$work/slapd.log" 2>&1 &
slapd_pid=$!
for _ in $(seq 50); do
  "$ol/usr/bin/ldapsearch" -x -H "ldap://127.0.0.1:$port" -b "dc=bench,dc=test" -s base >/dev/null 2>&1 && break
  sleep 0.1
done

# The best of five runs of a command, in milliseconds, and the rows it printed
# (lines matching PATTERN).
best() {
  local pattern=$1 best_ms=999999 rows=0
  shift
  for _ in 1 2 3 4 5; do
    local t0 t1
    t0=$(date +%s%N)
    rows=$("$@" | grep -c "$pattern" || true)
    t1=$(date +%s%N)
    local ms=$(( (t1 - t0) / 1000000 ))
    [ "$ms" -lt "$best_ms" ] && best_ms=$ms
  done
  echo "$best_ms ms, $rows rows"
}

ldap=("$ol/usr/bin/ldapsearch" -x -LLL -H "ldap://127.0.0.1:$port" -b "dc=bench,dc=test" -s sub)
call=("$build/bin/corvana-call" --world "$work/dir.db" --query)
echo
echo "side by side (whole programs, every row printed; best of 5):"
printf '  %-34s %-24s %s\n' "search" "corvana-call --query" "ldapsearch (OpenLDAP mdb)"
printf '  %-34s %-24s %s\n' "two-term filter, 1,000 rows" \
  "$(best '^{' "${call[@]}" "<LDAP://BENCHDC/DC=bench,DC=test>;(&(objectCategory=person)(sn=Surname042));cn,sAMAccountName;subtree")" \
  "$(best '^dn:' "${ldap[@]}" "(&(objectClass=inetOrgPerson)(sn=Surname042))" cn uid)"
printf '  %-34s %-24s %s\n' "all users, 3 attributes, paged" \
  "$(best '^{' "${call[@]}" "<LDAP://BENCHDC/DC=bench,DC=test>;(&(objectCategory=person)(objectClass=user));sAMAccountName,cn,ADsPath;subtree")" \
  "$(best '^dn:' "${ldap[@]}" -E pr=1000/noprompt "(objectClass=inetOrgPerson)" uid cn)"
