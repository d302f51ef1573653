#!/bin/sh
# Two game processes on one data directory: the first holds it and saves; the second is told,
# runs, and writes nothing there; the first keeps saving; once it has ended, the next run
# saves again. (The game saves at boot, when the first level is placed, and after every
# level the headless pilot plays.)
# A save is told apart by its content or by the file's presence, never by its inode number alone:
# the file system hands a freed inode straight back to the next file made.
# Usage: data_dir_lock_cli.sh THUDDER (under isolated_run.sh, which gives the data directory)
thudder="$1"
dir="$THUDDER_DATA_DIR"
save="$dir/data.pv"
mkdir -p "$dir"
fail() { echo "data_dir_lock_cli: $*"; [ -n "$out" ] && printf '%s\n' "$out"; exit 1; }
inode() { stat -c %i "$save" 2>/dev/null; }
snapshot="$THUDDER_TEST_DIR/data.pv.held"

"$thudder" --headless --levels 1000000000 >/dev/null 2>&1 &
first=$!
trap 'kill -CONT "$first" 2>/dev/null; kill "$first" 2>/dev/null' EXIT
# Wait for its first save (made once it holds the directory); probing the lock any earlier
# could meet its own attempt to take it. A sanitizer build on a busy machine may take a minute
# or more to boot.
tries=0
while [ ! -f "$save" ]; do
  tries=$((tries + 1))
  [ "$tries" -gt 12000 ] && fail "the first process did not save"
  kill -0 "$first" 2>/dev/null || fail "the first process ended before it saved"
  sleep 0.01
done
if flock -n "$dir/thudder.lock" true; then fail "the first process does not hold the data directory"; fi
# Held still while the second runs: it keeps the directory, and its own next saves do not
# blur what the second one writes.
kill -STOP "$first"
saved=$(inode)
cp "$save" "$snapshot"

out=$("$thudder" --headless --frames 30 2>&1) || fail "the second process failed"
printf '%s\n' "$out" | grep -q "is in use by another thudder process; this one runs without saving" ||
  fail "the second process was not told"
printf '%s\n' "$out" | grep -q "cannot save: the data directory .* is in use by another thudder process" ||
  fail "the second process did not report its refused save"
# While the held save stays in place no new file can take its inode, so a changed number or
# content means the second process replaced it.
[ "$(inode)" = "$saved" ] && cmp -s "$save" "$snapshot" || fail "the second process replaced the save"
kill -0 "$first" 2>/dev/null || fail "the first process ended early"

# Let go, the first plays on and keeps saving (once per level, each with the currency grown).
kill -CONT "$first"
tries=0
while cmp -s "$save" "$snapshot"; do
  tries=$((tries + 1))
  [ "$tries" -gt 2400 ] && fail "the first process saved no more after the second had run"
  kill -0 "$first" 2>/dev/null || fail "the first process ended early"
  sleep 0.05
done
kill "$first"
wait "$first" 2>/dev/null
# With the save taken away, only a save of the next run can bring it back.
rm -f "$save"
out=$("$thudder" --headless --frames 30 2>&1)
if printf '%s\n' "$out" | grep -q "in use"; then fail "still in use after the first ended"; fi
[ -f "$save" ] || fail "the run after the first did not save"
exit 0
