#!/usr/bin/env bash
# Runs one test program. LeakSanitizer's stop-the-world tracer now and then
# crashes at exit after every test has passed ("Tracer caught signal 11"): a
# fault of the sanitizer, not a leak. Only then is the program run again, up
# to three times; any other failure is reported at once.
set -u
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
rc=1
for attempt in 1 2 3; do
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  [ "$rc" -eq 0 ] && exit 0
  grep -q "Tracer caught signal" "$log" && grep -q "LeakSanitizer has encountered a fatal error" "$log" || exit "$rc"
  echo "lsan-retry: the leak checker's tracer crashed at exit; running again (attempt $attempt of 3)" >&2
done
exit "$rc"
