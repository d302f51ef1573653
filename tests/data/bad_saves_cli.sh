#!/bin/sh
# Bad saves and unusable data directories, played as the game plays them: one headless level
# (or two) on a data directory prepared for each case, then what the run said, its exit
# status, and what it left on disk.
# Usage: bad_saves_cli.sh THUDDER CONTENT (under isolated_run.sh, which gives the scratch directory)
thudder="$1"
content="$2"
scratch="$THUDDER_TEST_DIR"
fail() { echo "bad_saves_cli: $*"; [ -n "$out" ] && printf '%s\n' "$out" | grep -v "^Added data" | tail -n 30; exit 1; }

# The tests run as root in some places: what a permission keeps from an ordinary user is
# tried as one.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; else "$@"; fi
}
# That user reaches the scratch directory.
[ "$(id -u)" -eq 0 ] && chmod o+x "$scratch" "$(dirname "$scratch")"
# play DIR ARGS...: one run on DIR; sets out and status.
play() {
  d="$1"
  shift
  out=$(timeout 120 "$thudder" --headless --content "$content" --data-dir "$d" "$@" 2>&1)
  status=$?
}
copies() { ls "$1" | grep -c '^data\.pv\.damaged-'; }

# 1. Saves read whole, partly, or in another form: CASE|FILE|COPIES|LINE (LINE in the output).
n=0
while IFS='|' read -r name file kept line; do
  [ -z "$name" ] && continue
  n=$((n + 1))
  d="$scratch/save$n"
  mkdir -p "$d"
  printf '%s' "$file" >"$d/data.pv"
  play "$d" --levels 1
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
  printf '%s\n' "$out" | grep -qF -- "$line" || fail "$name: no line: $line"
  [ "$(copies "$d")" -eq "$kept" ] || fail "$name: $(copies "$d") damaged copies, expected $kept"
  if [ "$kept" -eq 1 ]; then
    printf '%s' "$file" | cmp -s "$d"/data.pv.damaged-* - || fail "$name: the damaged copy is not the file as it was"
  fi
done <<'EOF'
numbers where the file keeps texts|{"CurrentLevel":2,"Currency":5000,"KickPowerBasic":3}|0|level 3  zone
negative counts|{"CurrentLevel":"{\"defaultValue\":0,\"val\":-3}","Currency":"{\"defaultValue\":0,\"val\":-5}"}|1|"Currency" holds -5, below 0
an upgrade level that is no number|{"CurrentLevel":"{\"defaultValue\":0,\"val\":1}","KickPowerBasic":"three"}|1|it is kept as
EOF

# 2. A save that cannot be opened stays as it is; the run plays without saving and says so.
d="$scratch/unopened"
mkdir -p "$d"
printf '%s' '{"Currency":"{\"defaultValue\":0,\"val\":777}"}' >"$d/data.pv"
chmod 000 "$d/data.pv"
[ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$d"
out=$(as_user timeout 120 "$thudder" --headless --content "$content" --data-dir "$d" --levels 1 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "unopened save: exit status $status"
printf '%s\n' "$out" | grep -q "cannot load: cannot read '$d/data.pv': Permission denied" ||
  fail "unopened save: the reason is not said"
printf '%s\n' "$out" | grep -qF "Your save could not be opened; progress here is not saved" ||
  fail "unopened save: no notice"
[ "$(stat -c %a "$d/data.pv")" = 0 ] || fail "unopened save: its mode changed"
grep -q '"val\\":777' "$d/data.pv" || fail "unopened save: its content changed"
[ "$(copies "$d")" -eq 0 ] || fail "unopened save: moved aside"

# 3. A held data directory: the run plays, says so once on screen and once in the log.
d="$scratch/held"
mkdir -p "$d"
out=$(flock "$d/thudder.lock" timeout 120 "$thudder" --headless --content "$content" --data-dir "$d" --levels 2 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "held directory: exit status $status"
printf '%s\n' "$out" | grep -qF "This game is open elsewhere; progress here is not saved" || fail "held directory: no notice"
[ "$(printf '%s\n' "$out" | grep -c "cannot save")" -eq 1 ] || fail "held directory: the refusal is not said once"
[ -e "$d/data.pv" ] && fail "held directory: a save was written"

# 4. Every save failing (a data directory its user may not write) ends the run with status 1.
d="$scratch/readonly"
mkdir -p "$d"
[ "$(id -u)" -eq 0 ] && chown 65534:65534 "$d"
chmod 555 "$d"
out=$(as_user timeout 120 "$thudder" --headless --content "$content" --data-dir "$d" --levels 1 2>&1)
status=$?
chmod 755 "$d"
[ "$status" -eq 1 ] || fail "read-only directory: exit status $status (expected 1)"
printf '%s\n' "$out" | grep -q "every save failed" || fail "read-only directory: not said"
exit 0
