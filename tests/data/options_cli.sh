#!/bin/sh
# The command line's forms and messages: `thudder help` is `--help`, which names the
# environment variables and the exit statuses; `--opt=value` is `--opt value`; every message
# starts with "thudder: ". Usage: options_cli.sh THUDDER TEST_DATA_DIR (under isolated_run.sh)
exe="$1"
data="$2"
fail() { echo "options_cli: $*" >&2; exit 1; }

help=$("$exe" --help) || fail "--help: exit status $?"
[ "$("$exe" help)" = "$help" ] || fail "'thudder help' differs from 'thudder --help'"
for word in THUDDER_DATA_DIR XDG_DATA_HOME THUDDER_CIPHER_KEY 'exit status:' '2  usage error'; do
  printf '%s\n' "$help" | grep -qF -- "$word" || fail "--help does not name $word"
done

# --opt=value and --opt value give the same run.
a=$("$exe" --headless --frames 5 --seed 7 --data-dir "$THUDDER_DATA_DIR/a" 2>&1) || fail "--frames 5: exit status $?"
b=$("$exe" --headless --frames=5 --seed=7 --data-dir="$THUDDER_DATA_DIR/b" 2>&1) || fail "--frames=5: exit status $?"
[ "$a" = "$(printf "%s" "$b" | sed "s#$THUDDER_DATA_DIR/b#$THUDDER_DATA_DIR/a#g")" ] || fail "--frames=5 --seed=7 ran differently from --frames 5 --seed 7"
out=$("$exe" validate --content="$data/content-sample") || fail "validate --content=DIR: exit status $?"
[ "$out" = "validate: clean (4 files read: 6 assets, 1 template, 4 scene objects)" ] || fail "validate --content=DIR: $out"

# Usage errors: status 2, and the message (the first line on standard error) starts with "thudder: ".
for args in "--frames=x" "--headless=yes" "--bogus" "--frames" "validate --bogus" "validate a b" \
            "validate --content" "validate $data/no-such-content"; do
  # shellcheck disable=SC2086
  err=$("$exe" $args 2>&1 >/dev/null)
  status=$?
  [ $status -eq 2 ] || fail "'$args': exit status $status (expected 2)"
  first=$(printf '%s\n' "$err" | head -n 1)
  case "$first" in
    "thudder: "*) ;;
    *) fail "'$args': the message does not start with 'thudder: ': $first" ;;
  esac
done
exit 0
