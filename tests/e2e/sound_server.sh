# A sound server of the test's own, for tests that check what was really
# played: PulseAudio with a null output, whose monitor source records all it
# plays. Everything lives in the test's folder; sourced after lib.sh.

sound_sink=tessera_out
sound_monitor=$sound_sink.monitor

# start_sound_server: starts the server and points the programs that the test
# starts at it. Exits 77 (skipped) when the server cannot start at all.
start_sound_server() {
    local dir=$work/pulse
    local tool
    for tool in pulseaudio pactl parec; do
        command -v "$tool" >/dev/null ||
            skip "$tool is not installed (scripts/setup installs it)"
    done
    mkdir -p "$dir/home" "$dir/runtime" "$dir/state"
    chmod 700 "$dir/runtime"
    cat >"$dir/server.pa" <<EOF
load-module module-null-sink sink_name=$sound_sink rate=44100 channels=2
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
set-default-sink $sound_sink
EOF
    # No display and no session bus for the server: it would look for both.
    env -u DISPLAY HOME="$dir/home" PULSE_RUNTIME_PATH="$dir/runtime" \
        PULSE_STATE_PATH="$dir/state" DBUS_SESSION_BUS_ADDRESS=disabled: \
        pulseaudio --daemonize=no --exit-idle-time=-1 --use-pid-file=no -n -F "$dir/server.pa" \
        --log-target=file:"$dir/server.log" >"$dir/server.out" 2>&1 &
    local server=$!
    pids+=($server)
    # The clients: this server only, and the cookie kept in the test's folder.
    export PULSE_SERVER=unix:$dir/native PULSE_RUNTIME_PATH=$dir/runtime PULSE_COOKIE=$dir/cookie
    answers_or_ended() { pactl info || ended "$server"; }
    if ! wait_until 30 answers_or_ended || ! pactl info >/dev/null 2>&1; then
        skip "the sound server did not start:" $(tail -n 3 "$dir/server.out" "$dir/server.log" 2>/dev/null | grep -v "^==>")
    fi
}

# record_monitor FILE: records what the output plays, raw 16-bit mono at
# 44100 Hz, until stop_recording; its pid is in $recorder_pid.
record_monitor() {
    parec --device="$sound_monitor" --raw --format=s16le --rate=44100 --channels=1 \
        --latency-msec=2 >"$1" 2>"$work/parec.err" &
    recorder_pid=$!
    pids+=($recorder_pid)
    wait_until 30 test -s "$1" || fail "parec records nothing: $(cat "$work/parec.err")"
}

# stop_recording: ends the recording and prints when (seconds since the
# epoch) its last sample was played.
stop_recording() {
    local now=$EPOCHREALTIME
    kill "$recorder_pid"
    wait "$recorder_pid" 2>/dev/null || true
    echo "$now"
}
