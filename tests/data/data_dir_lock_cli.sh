#!/bin/sh
# Two game processes on one data directory: the first holds it, the second is told and runs
# without saving; once the first has ended the directory is free again.
# Usage: data_dir_lock_cli.sh THUDDER (under isolated_run.sh, which gives the data directory)
thudder="$1"
dir="$THUDDER_DATA_DIR"
mkdir -p "$dir"

"$thudder" --headless --frames 1000000000 >/dev/null 2>&1 &
first=$!
trap 'kill "$first" 2>/dev/null' EXIT
tries=0
while flock -n "$dir" true; do
  tries=$((tries + 1))
  if [ "$tries" -gt 400 ]; then echo "the first process never took the data directory"; exit 1; fi
  sleep 0.05
done

out=$("$thudder" --headless --frames 10 2>&1) || { echo "the second process failed: $out"; exit 1; }
printf '%s\n' "$out" | grep -q "is in use by another thudder process; this one runs without saving" ||
  { echo "the second process was not told: $out"; exit 1; }
kill -0 "$first" 2>/dev/null || { echo "the first process ended early"; exit 1; }

kill "$first"
wait "$first" 2>/dev/null
out=$("$thudder" --headless --frames 10 2>&1)
if printf '%s\n' "$out" | grep -q "in use"; then echo "still in use after the first ended: $out"; exit 1; fi
exit 0
