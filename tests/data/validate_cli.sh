#!/bin/sh
# Runs `thudder validate` on the sample content and on its broken copy and checks the exit
# status and the listed faults. Usage: validate_cli.sh THUDDER TEST_DATA_DIR
exe="$1"
data="$2"
fail() { echo "validate_cli: $*" >&2; exit 1; }

out=$("$exe" validate "$data/content-sample") || fail "sample content: exit status $? (expected 0): $out"
[ "$out" = "validate: clean (4 files read: 6 assets, 1 template, 4 scene objects)" ] || fail "sample content: $out"

out=$("$exe" validate "$data/content-broken")
status=$?
[ $status -eq 1 ] || fail "broken content: exit status $status (expected 1)"
for line in \
  'assets/variables.json: $.assets[2].type: unknown type "FloatVariabel"' \
  'templates/ui/Nested.json: $.children[0].template: templates nest in a cycle: Nested -> Nested' \
  'scene.json: $.objects[0].children[1].components[0].fields.maxValue: expected float, found the string "one"' \
  'validate: 11 faults in 6 files'; do
  printf '%s\n' "$out" | grep -qF -- "$line" || fail "broken content: missing line: $line"
done

"$exe" validate "$data/no-such-content" 2>/dev/null
[ $? -eq 2 ] || fail "missing directory: expected exit status 2"
"$exe" validate "$data/content-sample" "$data/content-broken" 2>/dev/null
[ $? -eq 2 ] || fail "two directories: expected exit status 2"
exit 0
