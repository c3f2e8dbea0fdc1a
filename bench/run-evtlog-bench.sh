#!/usr/bin/env bash
# Reading speed of the saved-log readers against the reference readers: every
# record of each sample, with full XML for channel logs, in records per second,
# side by side with evtxexport / evtexport and the ratio (the target is 10),
# with the peak memory of our reader.
#
# Two tables. "Samples": each file as it is, one process run per reading, so
# the figures of small files are mostly the start-up of each program.
# "Scaled": each file's own chunks (or records) repeated until the file holds
# about 16 MB, which shows the reading speed itself and that our memory stays
# flat in the file's size. "reading" is the ratio once each program's time
# to start and open an empty log of the same kind is taken off both: what
# reading the records costs each. Uses a release build of corvana-evtdump in
# build-bench/.
. "$(dirname "$0")/benchenv.sh"
samples="${CORVANA_SAMPLES_DIR:-$src/../shared/samples}"
rounds="${ROUNDS:-5}"
bench_build corvana-evtdump
ours="$build/bin/corvana-evtdump"

seconds() {   # seconds per run of the command: the best of $rounds timings of enough runs to last 0.2 s
  local best=999999 runs=1 start end t
  while :; do
    start=$(date +%s.%N)
    for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1; done
    end=$(date +%s.%N)
    if awk -v s="$start" -v e="$end" 'BEGIN { exit !(e - s < 0.2) }'; then runs=$((runs * 4)); else break; fi
  done
  for _ in $(seq "$rounds"); do
    start=$(date +%s.%N)
    for _ in $(seq "$runs"); do "$@" >/dev/null 2>&1; done
    end=$(date +%s.%N)
    t=$(echo "$start $end $runs" | awk '{print ($2 - $1) / $3}')
    best=$(echo "$t $best" | awk '{print ($1 < $2) ? $1 : $2}')
  done
  echo "$best"
}

peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

# A copy of a saved log whose records area is repeated `times` times (bench/scalelog.py).
scaled() { python3 "$src/bench/scalelog.py" "$1" "$2" "$3"; }

# A saved log of the same kind as $1 that holds no records: what each program
# takes to start and open a log, to tell reading apart from starting.
empty() {
  python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
src, dst = sys.argv[1], sys.argv[2]
data = open(src, "rb").read()
if data[:8] == b"ElfFile\0":
    header = bytearray(data[:4096])
    struct.pack_into("<QQ", header, 8, 0, 0)
    struct.pack_into("<H", header, 42, 0)
    struct.pack_into("<I", header, 124, zlib.crc32(bytes(header[:120])) & 0xFFFFFFFF)
    open(dst, "wb").write(bytes(header))
else:
    size, start, end, current, oldest = struct.unpack_from("<I12xIIII", data, 0)
    header = bytearray(data[:size])
    struct.pack_into("<IIII", header, 16, size, size, current, current)
    struct.pack_into("<I", header, 32, size + 40)
    eof = bytearray(data[end:end + 40])
    struct.pack_into("<IIII", eof, 20, size, size, current, current)
    open(dst, "wb").write(bytes(header) + bytes(eof))
PY
}

reference() {   # sets ref to the reference reader's command for a file
  case "$1" in *.evtx) ref=(evtxexport -f xml "$1") ;; *) ref=(evtexport "$1") ;; esac
}

count_records() { "$@" 2>/dev/null | grep -c -E '^<Event|^Event number' || true; }

table() {   # title, then files
  local title="$1"
  shift
  echo "$title"
  printf "%-52s %8s %12s %12s %7s %8s %10s\n" file records "ours rec/s" "theirs rec/s" ratio reading "ours peak"
  for f in "$@"; do
    n=$(count_records "$ours" "$f")
    [ "$n" -gt 0 ] || continue
    reference "$f"; theirs=("${ref[@]}")
    if [ "$(count_records "${theirs[@]}")" -eq 0 ]; then   # a file the reference reader cannot read
      printf "%-52s %8d %12.0f %12s %7s %8s %8.1f MB\n" "$(basename "$f")" "$n" \
        "$(awk -v n="$n" -v a="$(seconds "$ours" "$f")" 'BEGIN { print n / a }')" "cannot read" - - "$(awk -v m="$(peak_kb "$ours" "$f")" 'BEGIN { print m / 1024 }')"
      continue
    fi
    e="$work/empty.${f##*.}"
    empty "$f" "$e"
    reference "$e"; theirs0=("${ref[@]}")
    a=$(seconds "$ours" "$f"); b=$(seconds "${theirs[@]}")
    a0=$(seconds "$ours" "$e"); b0=$(seconds "${theirs0[@]}")
    m=$(peak_kb "$ours" "$f")
    awk -v f="$(basename "$f")" -v n="$n" -v a="$a" -v b="$b" -v a0="$a0" -v b0="$b0" -v m="$m" 'BEGIN {
      reading = (a > a0 && b > b0) ? sprintf("%.1f", (b - b0) / (a - a0)) : "-"
      printf "%-52s %8d %12.0f %12.0f %7.1f %8s %8.1f MB\n", f, n, n / a, n / b, b / a, reading, m / 1024 }'
  done
}

echo "load: $(uptime)"
files=("$samples"/evtx/*.evtx "$samples"/evt/*.[Ee]vt)
table "Samples (one process run per reading)" "${files[@]}"
big=()
for f in "${files[@]}"; do
  size=$(stat -c %s "$f")
  times=$(( (16 * 1048576 + size - 1) / size ))
  ext="${f##*.}"
  out="$work/$(basename "${f%.*}")-x$times.${ext,,}"
  scaled "$f" "$out" "$times"
  big+=("$out")
done
echo
table "Scaled (each file's own records repeated to about 16 MB)" "${big[@]}"
echo "load: $(uptime)"
