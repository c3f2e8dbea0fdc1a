#!/usr/bin/env bash
# Every program answers --help with its usage on standard output and exit
# status 0, and says nothing on standard error, also in a session without a
# display or a runtime folder.
set -u
bin=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
failed=0
for program in corvan corvana-call corvana-evtdump corvana-regsvr corvana-world corvana-reporter spanlog; do
  out=$(env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/$program" --help 2>"$err")
  rc=$?
  if [ "$rc" -ne 0 ] || ! grep -qi "^usage: " <<<"$out" || [ -s "$err" ]; then
    echo "$program --help: exit status $rc; standard output:"; echo "$out"
    echo "standard error:"; cat "$err"
    failed=1
  fi
done
exit "$failed"
