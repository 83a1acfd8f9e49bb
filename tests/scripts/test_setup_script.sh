#!/usr/bin/env bash
# scripts/setup, run by an ordinary user on a machine without sudo while a
# package is missing, installs nothing and says how to run it as root, with
# status 1. Runs a copy of the script with a PATH that holds no sudo.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/tessera-setup-script.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/scripts" "$work/bin"
cp "$repo/scripts/setup" "$work/scripts/setup"
for tool in bash id dirname; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
# Every package is missing.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod -R a+rX "$work"
chmod +x "$work/bin/dpkg-query"

as_user=()
((EUID != 0)) || as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
status=0
"${as_user[@]}" env -i PATH="$work/bin" "$work/scripts/setup" >"$work/out" 2>&1 || status=$?
((status == 1)) || fail "ended with status $status: $(cat "$work/out")"
grep -qF "su -c $work/scripts/setup" "$work/out" || fail "does not say how to run it as root: $(cat "$work/out")"
grep -q 'command not found' "$work/out" && fail "tried a missing command: $(cat "$work/out")"
echo "1 passed, 0 failed"
