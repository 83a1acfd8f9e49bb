#!/usr/bin/env bash
# A second copy ends at once and silently; the first copy stays undisturbed.
source "$(dirname "$0")/lib.sh"
start_xvfb

# The first copy waits in its message window (no installation record yet).
start_tessera /s
first=$tessera_pid
window=$(wait_window "$first")

# Even with a valid installation, the second copy ends without a window.
make_install 3
"$TESSERA_BIN" /s >"$work/second.out" 2>&1 || fail "second copy failed"
[[ ! -s $work/second.out ]] || fail "second copy printed: $(cat "$work/second.out")"
running "$first" || fail "the first copy ended"
[[ $(visible_window "$first") == "$window" ]] || fail "the first copy's window changed"

xdotool windowfocus --sync "$window"
xdotool key Return
wait_until 30 ended "$first" || fail "first copy did not end"
echo "1 passed, 0 failed"
