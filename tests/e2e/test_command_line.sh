#!/usr/bin/env bash
# The command line is read before anything else: another command line ends
# at once without output or files, even without a display; "/s" and "/c"
# without a display say so in one line and end with status 1. With a display
# and no sound server, the setup panel prints nothing about sound.
source "$(dirname "$0")/lib.sh"
make_install 3
rm -f "$TESSERA_PROGDIR/MODEN1.DAT"

no_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

for args in foo /C /S ""; do
    status=0
    no_display "$TESSERA_BIN" $args >"$work/out" 2>&1 || status=$?
    ((status == 0)) || fail "'$args' ended with status $status"
    [[ ! -s $work/out ]] || fail "'$args' printed: $(cat "$work/out")"
done
[[ ! -e $TESSERA_PROGDIR/MODEN1.DAT ]] || fail "another command line created the settings file"

for args in /s /c; do
    for env in no_display "env DISPLAY=:9999"; do
        status=0
        $env "$TESSERA_BIN" $args >"$work/out" 2>"$work/err" || status=$?
        ((status == 1)) || fail "$args with $env ended with status $status"
        [[ $(wc -l <"$work/err") -eq 1 ]] || fail "$args with $env printed: $(cat "$work/err")"
        grep -q 'cannot open the display' "$work/err" || fail "unclear message: $(cat "$work/err")"
    done
done

# No sound server runs for this test: the setup panel opens without a word
# about sound, and Enter (its OK) ends it.
start_xvfb
export PULSE_SERVER=unix:$work/no-such-server
start_tessera /c
window=$(wait_window "$tessera_pid")
xdotool windowfocus --sync "$window" key Return
wait_until 30 ended "$tessera_pid" || fail "Enter did not end the setup panel"
status=$(exit_status "$tessera_pid")
((status == 0)) || fail "/c ended with status $status: $(cat "$work/tessera.err")"
[[ ! -s $work/tessera.err ]] || fail "/c printed: $(cat "$work/tessera.err")"
echo "1 passed, 0 failed"
