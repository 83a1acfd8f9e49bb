#!/usr/bin/env bash
# The command line is read before anything else: --help and --version answer
# on standard output; any other command line without "/c" or "/s" ends at once
# without output or files, even without a display; "/s" and "/c" without a
# display say so in one line and end with status 1. tessera-install answers
# --help and --version the same way, and names an unknown option. With a
# display and no sound server, the setup panel prints nothing about sound.
source "$(dirname "$0")/lib.sh"
make_install 3
rm -f "$TESSERA_PROGDIR/MODEN1.DAT"

no_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$(dirname "$TESSERA_BIN")/CMakeCache.txt")
[[ -n $version ]] || fail "no project version beside $TESSERA_BIN"
# program|arguments|status|start of stdout's first line|start of a line of stderr (none: stderr stays empty)
while IFS='|' read -r program args status first problem; do
    bin=$TESSERA_BIN
    [[ $program == tessera-install ]] && bin=$TESSERA_INSTALL_BIN
    got=0
    no_display "$bin" $args >"$work/out" 2>"$work/err" || got=$?
    what="$program $args"
    ((got == status)) || fail "'$what' ended with status $got: $(cat "$work/err")"
    [[ -z $first && ! -s $work/out || -n $first && $(head -1 "$work/out") == "$first"* ]] ||
        fail "'$what' printed: $(cat "$work/out")"
    if [[ -z $problem ]]; then
        [[ ! -s $work/err ]] || fail "'$what' printed on stderr: $(cat "$work/err")"
    else
        grep -q "^$problem" "$work/err" || fail "'$what' did not say '$problem': $(cat "$work/err")"
        grep -q '^usage: tessera-install' "$work/err" || fail "'$what' showed no usage: $(cat "$work/err")"
    fi
done <<EOF
tessera|--help|0|usage: tessera /s    run the screen saver|
tessera|-h|0|usage: tessera /s    run the screen saver|
tessera|--version|0|tessera $version|
tessera-install|--photos|2||usage: tessera-install --photos DIR
tessera-install|--help|0|usage: tessera-install --photos DIR|
tessera-install|-h|0|usage: tessera-install --photos DIR|
tessera-install|--version|0|tessera-install $version|
tessera-install|--frobnicate|2||tessera-install: unknown option '--frobnicate'
tessera-install|-x|2||tessera-install: unknown option '-x'
tessera-install|--demo 3 $work/new --force|2||tessera-install: unknown option '--force'
tessera-install|--version --help|2||usage: tessera-install --photos DIR
tessera-install|--demo 3|2||usage: tessera-install --photos DIR
EOF
[[ ! -e $work/new ]] || fail "a wrong command line of tessera-install made its target"
# Help and version go to standard output, where a full disk is an error.
"$TESSERA_BIN" --version >/dev/full 2>/dev/null && fail "tessera --version into a full disk ended with 0"
"$TESSERA_INSTALL_BIN" --help >/dev/full 2>/dev/null && fail "tessera-install --help into a full disk ended with 0"

for args in foo /C /S "" "--help x" "--version /x" --helps -help --Version -V; do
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
