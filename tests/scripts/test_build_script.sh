#!/usr/bin/env bash
# scripts/build fails when the compiler fails, and configures the tree again
# when its options change. Run on a one-file project beside a copy of the script.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/tessera-build-script.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/scripts"
cp "$repo/scripts/build" "$work/scripts/build"
cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Probe LANGUAGES CXX)
option(TESSERA_SANITIZE "" OFF)
add_executable(probe probe.cpp)
CMAKE
echo 'int main() { return 0; }' >"$work/probe.cpp"

"$work/scripts/build" release >"$work/out" 2>&1 || fail "a good build failed: $(cat "$work/out")"
[[ -x $work/build/probe ]] || fail "no program built"

echo 'int main() { return 0 }' >"$work/probe.cpp"
status=0
"$work/scripts/build" release >"$work/out" 2>&1 || status=$?
((status != 0)) || fail "a syntax error was reported as success"
grep -q 'error' "$work/out" || fail "the compiler's error was not shown"

# A tree configured with other options is configured again.
echo 'int main() { return 0; }' >"$work/probe.cpp"
cmake -S "$work" -B "$work/build" -DTESSERA_SANITIZE=ON >/dev/null
"$work/scripts/build" release >"$work/out" 2>&1 || fail "rebuild failed: $(cat "$work/out")"
grep -q 'TESSERA_SANITIZE:BOOL=OFF' "$work/build/CMakeCache.txt" ||
    fail "the changed option was not applied"
echo "1 passed, 0 failed"
