#!/usr/bin/env bash
# The sound cues through a real sound server of the test's own (PulseAudio
# with a null output), checked against what its output played, recorded from
# the output's monitor:
# - the sound device's own tests (tests/platform/sound_server_test.cpp):
#   every click of a quick series in full, a cue in wait mode holding its
#   caller until the output has played the sound, the camera click leaving
#   the window thread free;
# - the real saver floating with camera clicks: a full click at each photo
#   change, and the photo moving on at its rate while the click plays.
# Skipped (status 77) only when the server cannot start at all.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sound_server.sh"
sounds() { perl "$(dirname "$0")/sounds.pl" "$@"; }
start_sound_server

platform_tests=${TESSERA_PLATFORM_TEST:-$(dirname "$TESSERA_BIN")/tests/test_platform}
[[ -x $platform_tests ]] || fail "no platform test program at $platform_tests"
# sound_tests FILTER RUN: the tests of FILTER, their output in RUN.out and RUN.xml.
sound_tests() {
    TESSERA_SOUND_MONITOR=$sound_monitor QT_QPA_PLATFORM=offscreen "$platform_tests" \
        --gtest_filter="$1" --gtest_output=xml:"$work/$2.xml" >"$work/$2.out" 2>&1
}
# On a busy machine the recording may lose a few milliseconds of a sound, and
# a stall of half a second ends a waiting cue: a test that failed runs once
# more, and fails only if it fails again (a fault fails every time).
if ! sound_tests 'ServerSoundTest.*:QtSoundTest.*' platform; then
    failed=$(sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_]*\.[A-Za-z0-9_]*\).*/\1/p' "$work/platform.out" |
        sort -u | paste -sd:)
    echo "failed once, run again: $failed"
    grep -v '^\[ ' "$work/platform.out" | tail -30
    [[ -n $failed ]] && sound_tests "$failed" again ||
        fail "the sound device's tests failed: $(grep -v '^\[ ' "$work/again.out" 2>/dev/null | tail -30)"
fi
grep -q '\[  SKIPPED \]' "$work/platform.out" &&
    fail "sound tests skipped with a server: $(grep -A1 SKIPPED "$work/platform.out")"
sed -n 's/.*<property name="\([a-z_]*\)" value="\([^"]*\)".*/\1: \2/p' "$work/platform.xml"

# The floating saver with camera clicks: PhotoSeconds 1, CameraClicks 1, no
# transitions, FloatSpeed 15 twips (one pixel a move at the classic size),
# over black. Moving right from the left edge, the photo's left edge counts
# the moves until it reaches the right edge after 742 moves.
start_xvfb 1024x768
make_install 4
write_scale_setting classic
write_settings PhotoSeconds=1 CameraClicks=1 DisplayMode=1 FloatSpeed=15
record_monitor "$work/clicks.raw"
xdotool mousemove 500 400
start_tessera /s
wait_window "$tessera_pid" >/dev/null
shown() { screenshot "$work/first.png" && [[ $(photo_box "$work/first.png") == 282x422* ]]; }
wait_until 60 shown || fail "the photo did not appear"

# Screenshots for five seconds, each with the moments before and after it.
: >"$work/shots"
start=$EPOCHREALTIME
for ((n = 0; ; ++n)); do
    before=$EPOCHREALTIME
    xwd -root -silent -out "$work/shot$n.xwd"
    after=$EPOCHREALTIME
    echo "$before $after $work/shot$n.xwd" >>"$work/shots"
    awk -v a="$after" -v s="$start" 'BEGIN { exit !(a - s >= 5) }' && break
done
recorded_until=$(stop_recording)
running "$tessera_pid" || fail "the saver ended: $(cat "$work/tessera.err")"
stop_program "$tessera_pid"

# Where the photo was: the middle of each screenshot's moments, its left edge.
while read -r before after file; do
    box=$(photo_box "$file")
    [[ $box == 282x422+* ]] || continue
    x=${box#282x422+}
    echo "$before $after ${x%%+*}"
done <"$work/shots" >"$work/moves"
(($(wc -l <"$work/moves") >= 20)) || fail "the photo was seen in $(wc -l <"$work/moves") screenshots"

# The clicks, dated: the recording's last sample was played when it stopped.
frames=$(($(stat -c %s "$work/clicks.raw") / 2))
sounds "$work/clicks.raw" >"$work/clicks"
# The camera wave as the recording would hold it: the monitor may miss up to
# 2 ms (one of its blocks) at the start of a sound, so the recording's energy
# is compared with the wave's from 3 ms on, and its length allows 3 ms less.
read -r wave_start wave_end wave_energy wave_tail < <(sounds "$work/install/DATA/Camera.wav" 3)
wave_length=$(awk -v s="$wave_start" -v e="$wave_end" 'BEGIN { print e - s }')

perl -e '
    my ($moves, $clicks, $until, $frames, $wave_length, $wave_energy, $wave_tail) = @ARGV;
    my @shots = map { my @f = split; { t => ($f[0] + $f[1]) / 2, x => $f[2] } }
        do { open my $m, "<", $moves or die; <$m> };
    my @clicks = map { my @f = split; { on => $f[0], end => $f[1], energy => $f[2] } }
        do { open my $c, "<", $clicks or die; <$c> };
    my $origin = $until - $frames / 44100;
    my $fail = 0;
    sub fail { print "FAIL: @_\n"; $fail = 1 }

    for my $i (1 .. $#shots) {
        fail("the photo went back from $shots[$i-1]{x} to $shots[$i]{x}")
            if $shots[$i]{x} < $shots[$i-1]{x};
    }
    my $rate = ($shots[-1]{x} - $shots[0]{x}) / ($shots[-1]{t} - $shots[0]{t});
    printf "moves: %.1f a second over %.2f s\n", $rate, $shots[-1]{t} - $shots[0]{t};
    fail("the photo hardly moves") if $rate < 20;

    my @during;
    # A click that may still have been playing when the recording stopped is not judged.
    @clicks = grep { $_->{on} < $frames / 44100 - $wave_length - 0.1 } @clicks;
    for my $c (@clicks) {
        my ($on, $end) = ($origin + $c->{on}, $origin + $c->{end});
        my $length = $c->{end} - $c->{on};
        printf "click at %.3f s: %.1f ms (wave %.1f), energy %.0f%% of the wave\n",
            $on - $shots[0]{t}, 1000 * $length, 1000 * $wave_length, 100 * $c->{energy} / $wave_energy;
        # A sound thread starved on a busy machine may pause a click for a
        # moment (an underrun) without losing any of it: the energy tells.
        # There the recorder of the monitor may also fall behind and miss a few
        # more of its blocks at the start than one.
        fail("a click of $length s") if $length < $wave_length - 0.01 || $length > $wave_length + 0.05;
        fail("a click with $c->{energy} of the wave'"'"'s $wave_energy")
            if $c->{energy} < 0.9 * $wave_tail || $c->{energy} > 1.1 * $wave_energy;
        # The moves between the last screenshot before the click and the first after it.
        my ($i) = grep { $shots[$_]{t} <= $on } reverse 0 .. $#shots;
        my ($j) = grep { $shots[$_]{t} >= $end } 0 .. $#shots;
        next unless defined $i && defined $j;
        # A window thread held by the click would miss all the moves due
        # while it plays, at every click; a busy machine misses some here
        # and there, at some clicks: the middle click by the share missed
        # is judged.
        my $span = $shots[$j]{t} - $shots[$i]{t};
        my $missing = ($rate * $span - ($shots[$j]{x} - $shots[$i]{x})) / $rate;
        push @during, { text => sprintf("%.0f ms of %.0f", 1000 * $missing, 1000 * $span),
                        share => $missing / $length };
    }
    print "moves missing around each click: ", join("; ", map { $_->{text} } @during), "\n";
    fail("only " . scalar(@during) . " clicks while the photo was watched") if @during < 3;
    my @shares = sort { $a <=> $b } map { $_->{share} } @during;
    my $middle = $shares[$#shares / 2] // 0;
    fail(sprintf "around the middle click the moves of %.0f %% of its length are missing", 100 * $middle)
        if $middle > 0.6;
    # One click at each change: the changes keep to their times, so after a
    # change that a busy machine made late the next one comes sooner.
    for my $k (1 .. $#clicks) {
        my $gap = $clicks[$k]{on} - $clicks[$k-1]{on};
        fail("clicks $gap s apart with a photo change a second") if $gap < 0.5 || $gap > 1.5;
    }
    exit $fail;
' "$work/moves" "$work/clicks" "$recorded_until" "$frames" "$wave_length" "$wave_energy" "$wave_tail" ||
    fail "the floating saver's clicks or moves are not as they should be"
echo "1 passed, 0 failed"
