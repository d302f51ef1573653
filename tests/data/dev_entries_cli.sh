#!/bin/sh
# The UI sample's popup offers its developer entries to the headless app: both run after the
# first frame, and a name nobody offers is an error that names it.
# Usage: dev_entries_cli.sh THUDDER UI_SAMPLE_DIR (under isolated_run.sh)
exe="$1"
content="$2"
fail() { echo "dev_entries_cli: $*" >&2; printf '%s\n' "$out" >&2; exit 1; }

out=$("$exe" --headless --frames 30 --content "$content" --dev 'TEST Short' --dev 'TEST Long' --dev 'TEST None' 2>&1) ||
  fail "exit status $?"
for line in \
  'thudder: ran the developer entry "TEST Short"' \
  'thudder: ran the developer entry "TEST Long"' \
  'error: no developer entry named "TEST None" is offered'; do
  printf '%s\n' "$out" | grep -qxF -- "$line" || fail "missing line: $line"
done
[ "$(printf '%s\n' "$out" | grep -c 'error:')" -eq 1 ] || fail "errors besides the unknown entry"
exit 0
