#!/usr/bin/env bash
# The unit tests that permissions cannot fail as root (a folder that cannot be
# written keeps its old settings file, or gets none), run as the unprivileged
# user of the XScreenSaver test, so that they check what they claim on a
# machine whose tests run as root. They must pass there, not skip.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/unprivileged.sh"

core_tests=$(dirname "$TESSERA_BIN")/tests/test_core
[[ -x $core_tests ]] || fail "no core test program at $core_tests"
use_unprivileged_user tessera-e2e-user
open_to_user

filter='Settings.ReadOnlyFolder*'
run_as_user env QT_QPA_PLATFORM=offscreen "$core_tests" --gtest_filter="$filter" >"$work/core.out" 2>&1 ||
    fail "$filter failed as user $user_id: $(tail -20 "$work/core.out")"
grep -q '\[  SKIPPED \]' "$work/core.out" && fail "$filter skipped as user $user_id: $(grep SKIPPED "$work/core.out")"
passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$work/core.out")
((${passed:-0} >= 2)) || fail "$filter: $passed tests passed: $(tail -5 "$work/core.out")"
echo "1 passed, 0 failed"
