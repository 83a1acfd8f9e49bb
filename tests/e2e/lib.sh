# Shared by the real-window tests: a private Xvfb, a private installation and
# folders, polling with a deadline, and clean-up.
set -euo pipefail

: "${TESSERA_BIN:?path of tessera}"
: "${TESSERA_INSTALL_BIN:?path of tessera-install}"

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d /tmp/tessera-e2e.XXXXXX)
pids=()
# Steps after the test's programs have ended (removing a user made for it).
cleanup_steps=()
# The test's end: the programs it started end (SIGTERM, SIGKILL after ten
# seconds), then whatever they started that still runs, found by the test's
# folder in its environment; a test that left any running fails.
cleanup() {
    local p step
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    all_ended() { for p in "${pids[@]}"; do ended "$p" || return 1; done; }
    if ! wait_until 10 all_ended; then
        for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
    fi
    wait 2>/dev/null || true
    left_running=$(perl "$e2e_dir/leftovers.pl" --end 5 "TESSERA_WINDIR=$TESSERA_WINDIR" || true)
    for step in "${cleanup_steps[@]}"; do "$step"; done
    rm -rf "$work"
}
end_test() {
    local status=$?
    cleanup
    [[ -z $left_running ]] || { echo "FAIL: still running at the end: $left_running" >&2; exit 1; }
    exit "$status"
}
trap end_test EXIT

# Every test has its own Windows, program and runtime folders, so nothing of
# the user's is touched and tests can run side by side.
export TESSERA_WINDIR=$work/windows TESSERA_PROGDIR=$work/program XDG_RUNTIME_DIR=$work/run
mkdir -p "$TESSERA_WINDIR" "$TESSERA_PROGDIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="*.debug=false;qt.qpa.*=false"

fail() { echo "FAIL: $*" >&2; exit 1; }
# skip REASON: the test cannot run on this machine (CTest's status 77).
skip() { echo "SKIP: $*"; exit 77; }

# wait_until SECONDS COMMAND...: polls COMMAND until it succeeds or the deadline passes.
wait_until() {
    local deadline=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# start_xvfb WIDTHxHEIGHT [OPTION...]: a private X server on a free display,
# with those options of Xvfb's.
start_xvfb() {
    local size=${1:-1024x768}
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "${@:2}" 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_until 30 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=:$(cat "$work/display")
    wait_until 30 xdpyinfo || fail "Xvfb does not answer"
}

# make_install N: a demo installation of N photos, recorded in the Windows folder.
make_install() {
    "$TESSERA_INSTALL_BIN" --demo "${1:-6}" "$work/install" >/dev/null 2>&1 ||
        fail "tessera-install --demo failed"
}

# start_tessera ARGS...: runs tessera in the background; its pid is in $tessera_pid.
start_tessera() {
    "$TESSERA_BIN" "$@" >"$work/tessera.out" 2>"$work/tessera.err" &
    tessera_pid=$!
    pids+=($tessera_pid)
}

# own_pgrep PGREP_ARGS...: the pids that pgrep finds among the test's own
# processes (those with the test's folder in their environment), so that
# another run of the test as the same user, at the same time, is not seen.
own_pgrep() {
    local p found=1
    for p in $(pgrep "$@"); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "TESSERA_WINDIR=$TESSERA_WINDIR" || continue
        echo "$p"
        found=0
    done
    return $found
}

running() { kill -0 "$1" 2>/dev/null; }
ended() { ! kill -0 "$1" 2>/dev/null; }

# stop_program PID: ends the process as XScreenSaver does (SIGTERM) and waits
# until it has gone; exit_status gives its status afterwards.
stop_program() {
    kill -TERM "$1" 2>/dev/null || true
    wait_until 10 ended "$1" || fail "process $1 did not end on SIGTERM"
}

# visible_window PID: the id of a visible window of that process.
visible_window() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1; }
has_window() { [[ -n $(visible_window "$1") ]]; }

# window_at PID WIDTH HEIGHT: "X Y ID" of the visible window of the process
# of that size.
window_at() {
    (($# == 3)) || fail "window_at PID WIDTH HEIGHT, not: window_at $*"
    local id WINDOW X Y WIDTH HEIGHT SCREEN
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        if ((WIDTH == $2 && HEIGHT == $3)); then
            echo "$X $Y $id"
            return 0
        fi
    done
    return 1
}
no_window_at() { ! window_at "$@"; }

# screen_size: "WIDTH HEIGHT" of the display's screen.
screen_size() { xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}'; }

# centred X Y WIDTH HEIGHT: a window of that size at X, Y lies in the middle
# of the screen (to the pixel that the halving rounds either way).
centred() {
    local sw sh
    read -r sw sh < <(screen_size)
    local fx=$(((sw - $3) / 2)) fy=$(((sh - $4) / 2))
    (($1 >= fx && $1 <= fx + (sw - $3) % 2 && $2 >= fy && $2 <= fy + (sh - $4) % 2))
}

# wait_window PID: waits for a visible window and prints its id.
wait_window() {
    wait_until 60 has_window "$1" || fail "no window of process $1"
    visible_window "$1"
}

# exit_status PID: waits for the process and prints its exit status.
exit_status() {
    local status=0
    wait "$1" || status=$?
    echo "$status"
}

screenshot() { import -display "$DISPLAY" -window root "$1"; }

# write_settings FIELD=VALUE ...: MODEN1.DAT with the named fields, the others
# those of a still, plain saver: one photo a minute, no sounds, no effects,
# centred, speed 5, tiles 4 but backgrounds off.
settings_fields=(PhotoSeconds CameraClicks Transitions DisplayMode FloatSpeed
                 BackgroundKind Acceleration BackgroundsOn TileNumber)
write_settings() {
    local -A value=([PhotoSeconds]=60 [CameraClicks]=0 [Transitions]=0 [DisplayMode]=0
                    [FloatSpeed]=5 [BackgroundKind]=0 [Acceleration]=0 [BackgroundsOn]=0
                    [TileNumber]=4)
    local pair field words=()
    if (($# == ${#settings_fields[@]})) && [[ $* =~ ^[0-9\ -]+$ ]]; then
        words=("$@") # the older form: every field's value, in the file's order
    else
        for pair in "$@"; do
            field=${pair%%=*}
            [[ $pair == *=* && -v value[$field] ]] || fail "write_settings: not FIELD=VALUE: $pair"
            value[$field]=${pair#*=}
        done
        for field in "${settings_fields[@]}"; do words+=("${value[$field]}"); done
    fi
    perl -e 'print pack("s<*", 1, @ARGV)' "${words[@]}" >"$TESSERA_PROGDIR/MODEN1.DAT"
}

# photo_box PNG: the "WxH+X+Y" of what is not black on a black screen.
photo_box() { convert "$1" -trim -format '%wx%h%O' info: 2>/dev/null; }

# background_of PNG: the most common colour of a picture ("#RRGGBB"); box_on
# PNG COLOUR: the "WxH+X+Y" of what differs from that colour.
background_of() {
    convert "$1" -format %c histogram:info: | sort -rn | sed -n '1s/.*\(#[0-9A-F]\{6\}\).*/\1/p'
}
box_on() { convert "$1" -bordercolor "$2" -border 1 -trim -format '%wx%h%O' info: 2>/dev/null; }

# sharpness PNG: the share of a photo's pixels on black (less a border of 8)
# that differ from their right-hand neighbour by more than half: near 1 for
# a photo of one-pixel columns drawn one to one, low for a blurred one.
# above A B: A > B, as decimals.
sharpness() {
    convert "$1" -trim +repage -shave 8x8 \( +clone -roll -1+0 \) -compose difference \
        -composite -colorspace gray -threshold 50% -format '%[fx:mean]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# pass_window_over GEOMETRY: another program's window shows over the screen
# at GEOMETRY (xlogo's WxH+X+Y), then goes.
pass_window_over() {
    xlogo -geometry "$1" &
    local logo=$!
    pids+=($logo)
    logo_shown() { [[ -n $(xdotool search --onlyvisible --class xlogo 2>/dev/null) ]]; }
    wait_until 30 logo_shown || fail "no window over the saver"
    kill "$logo"
    wait_until 30 ended "$logo" || fail "the window over the saver stays"
}

# differs_from BASE PNG MASK: MASK is white where PNG differs from BASE;
# count MASK: its white pixels.
differs_from() { convert "$2" "$1" -compose difference -composite -threshold 0 "$3"; }
count() { convert "$1" -precision 12 -format '%[fx:int(mean*w*h+0.5)]' info:; }

# coloured_pixels PNG [RECT]: pixels that are not black, outside RECT ("x0,y0 x1,y1").
coloured_pixels() {
    local args=()
    [[ -n ${2:-} ]] && args=(-fill black -draw "rectangle $2")
    convert "$1" "${args[@]}" -fill white +opaque black -precision 12 \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# open_host_window: a 640 x 480 window of another program, as XScreenSaver
# gives one to its savers. Sets host to its id.
open_host_window() {
    xmessage -geometry 640x480+100+50 -title tessera-host "" >/dev/null 2>&1 &
    pids+=($!)
    wait_until 30 xwininfo -name tessera-host || fail "no host window"
    host=$(xwininfo -name tessera-host | awk '/Window id:/ {print $4}')
}

# host_inside HOST: "X Y" on the screen where the window's inside, past its
# border, starts.
host_inside() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Border width/ {b = $3} END {print x + b, y + b}'
}

# host_shot HOST W H: the screen in screen.png, and the host's inside of W x H
# in host.png.
host_shot() {
    local x y
    read -r x y < <(host_inside "$1")
    screenshot "$work/screen.png" &&
        convert "$work/screen.png" -crop "${2}x${3}+${x}+${y}" +repage "$work/host.png"
}

# outside_black HOST W H: screen.png is black outside the host's inside of W x H.
outside_black() {
    local x y
    read -r x y < <(host_inside "$1")
    (($(coloured_pixels "$work/screen.png" "$x,$y $((x + $2 - 1)),$((y + $3 - 1))") == 0))
}

# The saver draws the design (a 640 x 480 screen, lengths in twips of 1/15
# pixel) at the factor that fits it into its area, unless tessera.ini says
# classic. write_scale_setting VALUE: tessera.ini with [saver] scale=VALUE
# ("" removes the file: the default, fit).
write_scale_setting() {
    if [[ -z $1 ]]; then
        rm -f "$TESSERA_PROGDIR/tessera.ini"
    else
        printf '[saver]\nscale=%s\n' "$1" >"$TESSERA_PROGDIR/tessera.ini"
    fi
}
# saver_scale W H: the factor for an area of W x H logical pixels.
saver_scale() { awk -v w="$1" -v h="$2" 'BEGIN { s = w / 640; if (h / 480 < s) s = h / 480; print s }'; }
# scaled TWIPS SCALE [RATIO]: the screen pixels of a length in twips, rounded
# as the saver rounds, times the device pixel ratio.
scaled() { awk -v t="$1" -v s="$2" -v r="${3:-1}" 'BEGIN { printf "%d", int(t * s / 15 + 0.5) * r }'; }
# photo_size W H [RATIO]: "WxH" of the photo box on the screen in such an area.
photo_size() {
    local s
    s=$(saver_scale "$1" "$2")
    echo "$(scaled 4230 "$s" "${3:-1}")x$(scaled 6330 "$s" "${3:-1}")"
}

# readme_xscreensaver_lines N: the Nth code block of the README's XScreenSaver
# section (1: Tessera as the one display mode, 2: back to random).
readme_xscreensaver_lines() {
    awk -v want="$1" '
        /^## / { section = ($0 == "## XScreenSaver") }
        !section { next }
        /^    / { if (!inside) { inside = 1; block++ } if (block == want) print substr($0, 5); next }
        { inside = 0 }' "$e2e_dir/../../README.md"
}
