#!/bin/sh
# Boots the repository's content headless and checks that the boot lines come in their order:
# the pass summary and the all-handled line inside the lifecycle object's creation, then its
# creation line, the first frame's start line, the posted BEGIN/END lines at the dispatcher's
# first drain, and the quit line at the end.
# Usage: boot_cli.sh THUDDER CONTENT_DIR (under isolated_run.sh, which gives the data directory)
exe="$1"
content="$2"
fail() { echo "boot_cli: $*" >&2; printf '%s\n' "$out" >&2; exit 1; }

out=$("$exe" --headless --frames 30 --content "$content" 2>&1) || fail "exit status $?"
line_of() { printf '%s\n' "$out" | grep -nF -- "$1" | head -n 1 | cut -d: -f1; }
previous=0
for text in \
  ': <color=#00FF00>Orvane.Systems.Core.Handler.SystemsHandler: ' \
  ': <color=#FFFF00>ALL systems handled!</color>' \
  ': Awake event invoked' \
  ': Start event invoked' \
  ' </color> Initialization BEGIN!' \
  '</color> Initialization END!' \
  ': Quit event invoked'; do
  n=$(line_of "$text")
  [ -n "$n" ] || fail "missing line: $text"
  [ "$n" -gt "$previous" ] || fail "out of order: $text"
  previous=$n
done
if printf '%s\n' "$out" | grep -q 'error:'; then fail "errors while booting"; fi
exit 0
