#!/usr/bin/env bash
# The starfield gathers coloured pixels around the centred photo over time.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768
make_install 2
write_settings BackgroundKind=1 BackgroundsOn=1
xdotool mousemove 500 400
start_tessera /s
wait_window "$tessera_pid" >/dev/null

# The centred photo (fitted to the screen, 1.6 times the design) covers
# 286,46 to 736,720; stars lie around it.
stars() { screenshot "$work/s.png" && coloured_pixels "$work/s.png" "286,46 736,720"; }
at_least() { (( $(stars) >= $1 )); }
wait_until 60 at_least 20 || fail "no stars: $(stars)"
earlier=$(stars)
wait_until 60 at_least $((earlier + 40)) || fail "stars do not gather: $earlier, then $(stars)"
running "$tessera_pid" || fail "the saver ended"
echo "1 passed, 0 failed"
