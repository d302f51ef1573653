#!/bin/sh
# The command line's forms and messages: `thudder help` is `--help`, which names the options,
# keys, zones, environment variables and exit statuses; `--opt=value` is `--opt value`; usage
# errors exit with 2 and a message starting with "thudder: " that names the valid values;
# standard output carries only the level lines (the log goes to standard error, as --quiet and
# --verbose set); a reader that goes away ends a run quietly; a headless run that names no data
# directory plays on a fresh one. Usage: options_cli.sh THUDDER TEST_DATA_DIR (under isolated_run.sh)
exe="$1"
data="$2"
fail() { echo "options_cli: $*" >&2; exit 1; }

help=$("$exe" --help) || fail "--help: exit status $?"
[ "$("$exe" help)" = "$help" ] || fail "'thudder help' differs from 'thudder --help'"
for word in THUDDER_DATA_DIR XDG_DATA_HOME THUDDER_CIPHER_KEY 'exit status:' '2  usage error' --version --size \
            --quiet --verbose Esc Ctrl+Q F11 Alt+Enter 'DR dark red' 'G green' 'counted from 1'; do
  printf '%s\n' "$help" | grep -qF -- "$word" || fail "--help does not name $word"
done

# --opt=value and --opt value give the same run.
a=$("$exe" --headless --frames 5 --seed 7 --data-dir "$THUDDER_DATA_DIR/a" 2>&1) || fail "--frames 5: exit status $?"
b=$("$exe" --headless --frames=5 --seed=7 --data-dir="$THUDDER_DATA_DIR/b" 2>&1) || fail "--frames=5: exit status $?"
[ "$a" = "$(printf "%s" "$b" | sed "s#$THUDDER_DATA_DIR/b#$THUDDER_DATA_DIR/a#g")" ] || fail "--frames=5 --seed=7 ran differently from --frames 5 --seed 7"
out=$("$exe" validate --content="$data/content-sample") || fail "validate --content=DIR: exit status $?"
[ "$out" = "validate: clean (4 files read: 6 assets, 1 template, 4 scene objects)" ] || fail "validate --content=DIR: $out"

# Usage errors: status 2, and the message (the first line on standard error) starts with
# "thudder: " and, where given, holds the text after the '|'.
scratch="$THUDDER_TEST_DIR"
while IFS='|' read -r args says; do
  # shellcheck disable=SC2086
  err=$("$exe" $args 2>&1 >/dev/null)
  status=$?
  [ $status -eq 2 ] || fail "'$args': exit status $status (expected 2)"
  first=$(printf '%s\n' "$err" | head -n 1)
  case "$first" in
    "thudder: "*"$says"*) ;;
    *) fail "'$args': expected 'thudder: ...$says...', got: $first" ;;
  esac
done <<EOF
--frames=x|
--headless=yes|
--bogus|unknown option '--bogus'
bogus|unknown command 'bogus' (the commands are validate, simulate and help)
--frames|
--levels --data-dir $scratch/d|--levels needs a value, but the next argument is the option --data-dir
--headless --data-dir --levels 1|--data-dir needs a value, but the next argument is the option --levels
--data-dir=|--data-dir needs a directory
--sound|--sound is for --headless runs
--headless --sound --screenshot $scratch/s.png|--sound is for --headless runs
--screenshot $scratch/s.png --screen Nope|the screens Initial, Gameplay, Finish, Upgrades, not 'Nope'
--headless --zone Q|a zone of the power meter (DR, LR, DY, LY, G, or several joined by '+'), not 'Q'
--quiet --verbose|not both
validate --bogus|
validate a b|
validate --content|
validate $data/no-such-content|
EOF
err=$(THUDDER_CIPHER_KEY=xyz "$exe" --headless --frames 1 2>&1 >/dev/null)
status=$?
[ $status -eq 2 ] || fail "a malformed THUDDER_CIPHER_KEY: exit status $status (expected 2)"
case "$err" in
  "thudder: malformed cipher key in the environment variable THUDDER_CIPHER_KEY: expected 64 hexadecimal digits"*) ;;
  *) fail "a malformed THUDDER_CIPHER_KEY: $err" ;;
esac
[ ! -e "$THUDDER_DATA_DIR/data.pv" ] || fail "a malformed THUDDER_CIPHER_KEY: the game ran and saved"

# Standard output: the level line only (the zone matched regardless of case); the log on
# standard error, without the engine's detail; --quiet leaves warnings and errors only (none
# here); --verbose adds the detail.
out=$("$exe" --headless --levels 1 --zone g --data-dir "$scratch/split" 2>"$scratch/err") || fail "split run: exit status $?"
case "$out" in
  "level 1  zone G  x5.5  distance "*"  power 1  multiplier 1  flight "*" s") ;;
  *) fail "split run: standard output is not the one level line: $out" ;;
esac
for line in ': Awake event invoked' 'Added data [Currency - ' ': Quit event invoked'; do
  grep -qF -- "$line" "$scratch/err" || fail "split run: the log lacks $line"
done
if grep -q 'Analytics: initialised' "$scratch/err"; then fail "split run: the engine's detail is in the log"; fi
out=$("$exe" --headless --frames 30 --quiet --data-dir "$scratch/split" 2>"$scratch/err") || fail "--quiet: exit status $?"
[ -z "$out" ] && [ ! -s "$scratch/err" ] || fail "--quiet: wrote $out $(cat "$scratch/err")"
"$exe" --headless --frames 30 --verbose --data-dir "$scratch/split" 2>"$scratch/err" >/dev/null || fail "--verbose: exit status $?"
for line in "thudder: content directory " "thudder: data directory $scratch/split" 'Analytics: initialised'; do
  grep -qF -- "$line" "$scratch/err" || fail "--verbose: the log lacks $line"
done

# No sound device (the library's drivers forced to one that does not exist): one warning line
# and nothing else, not even the library's own complaints, and the run plays on.
err=$(ALSOFT_DRIVERS=none-such "$exe" --headless --sound --frames 30 --quiet --data-dir "$scratch/mute" 2>&1 >/dev/null) ||
  fail "--sound without a device: exit status $?"
[ "$err" = "warning: Audio: no sound device could be opened; sounds play silently" ] ||
  fail "--sound without a device: the log is not the one warning: $err"

# A reader that goes away at once: the run ends with status 0 and says nothing (simulate
# shows no progress off a terminal); a full disk is a fault.
{ "$exe" --headless --levels 2 --quiet --data-dir "$scratch/pipe" 2>"$scratch/err"; echo $? >"$scratch/status"; } | true
[ "$(cat "$scratch/status")" = 0 ] && [ ! -s "$scratch/err" ] ||
  fail "headless into a closed pipe: status $(cat "$scratch/status"): $(cat "$scratch/err")"
{ "$exe" simulate --level 1 --zone G --flights 2 --economy 0 --jobs 1 --json 2>"$scratch/err"; echo $? >"$scratch/status"; } | true
[ "$(cat "$scratch/status")" = 0 ] && [ ! -s "$scratch/err" ] ||
  fail "simulate into a closed pipe: status $(cat "$scratch/status"): $(cat "$scratch/err")"
if [ -w /dev/full ]; then
  err=$("$exe" --headless --levels 1 --quiet --data-dir "$scratch/full" 2>&1 >/dev/full)
  status=$?
  [ $status -eq 1 ] && [ "$err" = "thudder: cannot write to standard output" ] || fail "/dev/full: status $status: $err"
fi

# No data directory named: a fresh one, said so, and gone at the end; the player's stays untouched.
err=$(env -u THUDDER_DATA_DIR "$exe" --headless --frames 30 2>&1 >/dev/null) || fail "fresh data directory: exit status $?"
fresh=$(printf '%s\n' "$err" | sed -n 's/^thudder: playing on a fresh data directory, \(.*\), removed at the end (--data-dir DIR keeps one)$/\1/p')
[ -n "$fresh" ] || fail "fresh data directory: not said: $err"
[ ! -e "$fresh" ] || fail "fresh data directory: $fresh was left behind"
[ ! -e "$XDG_DATA_HOME/thudder" ] && [ ! -e "$HOME/.local/share/thudder" ] || fail "headless wrote the player's data directory"
exit 0
