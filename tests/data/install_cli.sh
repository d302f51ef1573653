#!/bin/sh
# Installs the build into a fresh prefix outside the checkout and runs the installed thudder
# from another directory: it finds its content under share/thudder and boots it.
# Usage: install_cli.sh BUILD_DIR
build="$1"
prefix=$(mktemp -d /tmp/thudder-install-XXXXXX) || exit 1
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_cli: $*" >&2; [ -n "$out" ] && printf '%s\n' "$out" >&2; exit 1; }

out=$(cmake --install "$build" --prefix "$prefix" 2>&1) || fail "cmake --install failed"
[ -x "$prefix/bin/thudder" ] || fail "no bin/thudder"
[ -f "$prefix/share/thudder/content/scene.json" ] || fail "no share/thudder/content/scene.json"

cd "$prefix" && mkdir elsewhere && cd elsewhere || exit 1
out=$("$prefix/bin/thudder" --headless --frames 30 --data-dir "$prefix/data" 2>&1) || fail "exit status $?"
if printf '%s\n' "$out" | grep -q 'no content directory found'; then fail "the content was not found"; fi
printf '%s\n' "$out" | grep -qF 'ALL systems handled!' || fail "the content did not boot"
out=$("$prefix/bin/thudder" validate 2>&1) || fail "validate of the installed content: exit status $?"
exit 0
