#!/bin/sh
# Runs a command with a fresh, empty persistent data directory of its own and removes it
# afterwards, so runs in parallel never share a save and no run carries progress into the
# next. THUDDER_DATA_DIR points at it (the command may also pass it on with --data-dir);
# HOME and XDG_DATA_HOME point inside it too, so nothing reaches the user's own data, and
# THUDDER_TEST_DIR names a scratch directory for the run's other files (removed as well).
# Usage: isolated_run.sh COMMAND [ARGUMENT...]; exits with the command's status.
root=$(mktemp -d "${TMPDIR:-/tmp}/thudder-app-test.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
mkdir "$root/home" "$root/xdg" "$root/scratch"
THUDDER_DATA_DIR="$root/data" HOME="$root/home" XDG_DATA_HOME="$root/xdg" THUDDER_TEST_DIR="$root/scratch"
export THUDDER_DATA_DIR HOME XDG_DATA_HOME THUDDER_TEST_DIR
"$@"
