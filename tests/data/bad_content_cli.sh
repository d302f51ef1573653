#!/bin/sh
# Bad content, as the game and `thudder validate` meet it: a copy of the repository's content
# with one fault per case, played headless for a level (a level that cannot be built is named
# and skipped; content that cannot be played ends the run with status 1 at once) and validated.
# Usage: bad_content_cli.sh THUDDER CONTENT (under isolated_run.sh)
thudder="$1"
content="$2"
scratch="$THUDDER_TEST_DIR"
fail() { echo "bad_content_cli: $*"; [ -n "$out" ] && printf '%s\n' "$out" | grep -v "^Added data" | tail -n 30; exit 1; }

# The level list cut to Level1, LevelX (no such template), Level2.
levelx='/"obj": "Level[3-9]"/d; /"obj": "Level1[0-2]"/d; s/^\( *\){"obj": "Level2"\(.*}\),$/\1{"obj": "LevelX"\2,\n\1{"obj": "Level2"\2/'

# CASE|FILE|SED SCRIPT|STATUS|LINE: FILE of the copy edited with the script ($levelx: the
# script above); the headless run ends with STATUS and prints LINE. The pilot aims at zone G,
# which clears the first level without upgrades, so a second level is always placed.
n=0
while IFS='|' read -r name file script expect line; do
  [ -z "$name" ] && continue
  n=$((n + 1))
  c="$scratch/content$n"
  cp -r "$content" "$c"
  [ "$script" = '$levelx' ] && script="$levelx"
  sed -i "$script" "$c/$file"
  out=$(timeout 120 "$thudder" --headless --content "$c" --data-dir "$scratch/data$n" --levels 1 --zone G 2>&1)
  status=$?
  [ "$status" -eq "$expect" ] || fail "$name: exit status $status (expected $expect)"
  printf '%s\n' "$out" | grep -qF -- "$line" || fail "$name: no line: $line"
  rm -rf "$c"
done <<'EOF'
a broken second level|templates/levels/Level2.json|1s/^/[/|0|Level 2 cannot be built (templates/levels/Level2.json: $: malformed JSON
an out-of-range number in the first level|templates/levels/Level1.json|0,/"x": 1.15/s//"x": 1e300/|0|Level 1 cannot be built (templates/levels/Level1.json: $.children[0].transform.localPosition.x: expected float
a price beyond the integers|assets/gameplay/upgrades.json|0,/"price": [0-9]*/s//"price": 1e20/|1|among them assets/gameplay/upgrades.json: $.assets[0].fields._upgradeValues[0].price: expected int
a level list naming a missing template|assets/gameplay/managers.json|$levelx|0|Level 2 cannot be built (assets/gameplay/managers.json: $.assets[5].fields._levels[1].obj: no template named "LevelX"); level 3 is played in its place
EOF

# The list without its missing level plays on: Level1, then Level2 in place of LevelX, and
# validate still fails on the name.
c="$scratch/levelx"
cp -r "$content" "$c"
sed -i "$levelx" "$c/assets/gameplay/managers.json"
out=$(timeout 120 "$thudder" --headless --content "$c" --data-dir "$scratch/levelx-data" --levels 2 --zone G 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "missing LevelX: exit status $status (expected 0)"
[ "$(printf '%s\n' "$out" | grep -c '^level [12] ')" -eq 2 ] || fail "missing LevelX: two levels were not played"
out=$("$thudder" validate "$c")
[ $? -eq 1 ] || fail "validate: a level list naming a missing template passes"
printf '%s\n' "$out" | grep -qF 'assets/gameplay/managers.json: $.assets[5].fields._levels[1].obj: no template named "LevelX"' ||
  fail "validate: the missing template is not named"
rm -rf "$c"

# No level at all can be built: the run stops at once instead of waiting on an empty level.
c="$scratch/nolevel"
cp -r "$content" "$c"
for f in "$c"/templates/levels/*.json; do printf '{' >"$f"; done
out=$(timeout 120 "$thudder" --headless --content "$c" --data-dir "$scratch/nolevel-data" --levels 1 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "no level: exit status $status (expected 1)"
printf '%s\n' "$out" | grep -qF "no level of the level list can be built" || fail "no level: not said"

# validate reads every sound and video it names, and wants a scene.
printf 'not a sound' >"$c/sounds/Kick.wav"
rm "$c/clips/head_1.webm"
out=$("$thudder" validate "$c")
[ $? -eq 1 ] || fail "validate: faulty media pass"
printf '%s\n' "$out" | grep -q "^assets/audio/.*: path: .*Kick.wav" || fail "validate: the garbage sound is not named"
printf '%s\n' "$out" | grep -q "^assets/video/.*: path: .*head_1.webm" || fail "validate: the missing clip is not named"
mkdir "$scratch/empty"
out=$("$thudder" validate "$scratch/empty")
[ $? -eq 1 ] || fail "validate: an empty directory passes"
printf '%s\n' "$out" | grep -qF 'scene.json: $: there is no scene' || fail "validate: the missing scene is not named"
exit 0
