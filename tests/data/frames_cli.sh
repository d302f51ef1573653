#!/bin/sh
# A headless run of a few frames ends normally: it makes its data directory, boots the
# repository's content (found above the executable) and prints the quit line at the end.
# Usage: frames_cli.sh THUDDER (under isolated_run.sh, which names the data directory)
exe="$1"
data="$THUDDER_DATA_DIR"
fail() { echo "frames_cli: $*" >&2; printf '%s\n' "$out" >&2; exit 1; }

[ -n "$data" ] && [ ! -e "$data" ] || fail "needs a data directory that does not exist yet"
out=$("$exe" --headless --frames 10 --data-dir "$data" 2>&1) || fail "exit status $?"
[ -d "$data" ] || fail "the data directory $data was not made"
printf '%s\n' "$out" | tail -n 1 | grep -qF ': Quit event invoked' || fail "the last line is not the quit line"
exit 0
