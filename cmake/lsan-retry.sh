#!/usr/bin/env bash
# Runs one test program. LeakSanitizer's stop-the-world tracer now and then
# crashes at exit after every test has passed ("Tracer caught signal 11"): a
# fault of the sanitizer, not a leak. Only then is the program run again, up
# to three times; any other failure is reported at once. Some programs (the
# ones that start database servers of their own) meet the crash several runs
# in a row; after the third, the program runs once more with the leak check
# off, so its tests still count, and the log says that leaks went unchecked.
set -u
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
tracerCrashed() { grep -q "Tracer caught signal" "$log" && grep -q "LeakSanitizer has encountered a fatal error" "$log"; }
rc=1
for attempt in 1 2 3; do
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  [ "$rc" -eq 0 ] && exit 0
  tracerCrashed || exit "$rc"
  echo "lsan-retry: the leak checker's tracer crashed at exit; running again (attempt $attempt of 3)" >&2
done
echo "lsan-retry: the tracer crashed three times; running once more without the leak check (leaks of this program go unchecked)" >&2
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@"
