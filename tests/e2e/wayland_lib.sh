# Shared by the real-window tests on Wayland (after lib.sh): a private headless
# sway of an unprivileged user (sway refuses to run as root), screenshots with
# grim, keys with wtype and the pointer through the tests' virtual pointer.
# Tests skip (77) where any of these is missing.
source "$(dirname "${BASH_SOURCE[0]}")/unprivileged.sh"

for tool in sway swaymsg grim wtype; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[[ -n ${TESSERA_POINTER_BIN:-} && -x ${TESSERA_POINTER_BIN:-} ]] ||
    skip "no virtual pointer client (TESSERA_POINTER_BIN)"

# start_sway WIDTHxHEIGHT[*SCALE]...: a headless sway with one output of each
# size (default 1280x800), side by side from the left in that order, named
# HEADLESS-1, HEADLESS-2, ... (layout_width and layout_height: the box
# around them, in logical pixels). Nothing but the test's programs runs in it: no
# bar, no background, no XWayland. Sets WAYLAND_DISPLAY and SWAYSOCK for the
# test's programs, which run as the user; DISPLAY goes.
start_sway() {
    local outputs=("${@:-1280x800}") x=0 i=0 output size scale
    layout_height=0
    use_unprivileged_user tessera-e2e-user
    open_to_user
    # The user has no home: fontconfig keeps its cache here, instead of
    # saying on every start that it cannot.
    export XDG_CACHE_HOME=$work/cache-user
    mkdir -p "$XDG_CACHE_HOME"
    give_to_user "$XDG_CACHE_HOME"
    {
        echo "xwayland disable"
        echo "default_border none"
        echo "default_floating_border none"
        echo "focus_follows_mouse no"
        for output in "${outputs[@]}"; do
            size=${output%%\**} scale=1
            [[ $output == *\** ]] && scale=${output#*\*}
            i=$((i + 1))
            echo "output HEADLESS-$i resolution $size position $x 0 scale $scale"
            x=$((x + ${size%x*} / scale))
            ((${size#*x} / scale > layout_height)) && layout_height=$((${size#*x} / scale))
        done
    } >"$work/sway.conf"
    layout_width=$x
    chmod a+r "$work/sway.conf"
    unset DISPLAY
    # No direct scan-out: a headless output would show a fullscreen window's
    # buffer without drawing it, and grim would see the output's last drawing.
    start_as_user /dev/null "$work/sway.log" env WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=${#outputs[@]} \
        sway -D noscanout -c "$work/sway.conf"
    sway_pid=$started_pid
    wait_until 30 sway_socket || fail "sway did not start: $(tail -5 "$work/sway.log")"
    WAYLAND_DISPLAY=$(basename "$(sway_socket)")
    SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)
    export WAYLAND_DISPLAY SWAYSOCK QT_QPA_PLATFORM=wayland
    wait_until 30 sway_outputs_are "${#outputs[@]}" || fail "sway has not all its outputs"
}

sway_socket() {
    local s
    for s in "$XDG_RUNTIME_DIR"/wayland-*; do
        [[ -S $s ]] && { echo "$s"; return 0; }
    done
    return 1
}

sway_outputs_are() { (($(run_as_user swaymsg -t get_outputs -r | grep -c '"name": "HEADLESS-') == $1)); }

# start_user_tessera ARGS...: runs tessera as the user in the background; its
# pid is in $tessera_pid.
start_user_tessera() {
    : >"$work/tessera.err"
    start_as_user "$work/tessera.out" "$work/tessera.err" "$TESSERA_BIN" "$@"
    tessera_pid=$started_pid
}

# sway_windows: one line "X Y WIDTH HEIGHT FULLSCREEN APP_ID TITLE" for each
# window that sway shows (position in the output layout, in logical pixels).
sway_windows() {
    run_as_user swaymsg -t get_tree -r | perl -MJSON::PP -e '
        local $/; my $tree = decode_json(<STDIN>);
        sub walk {
            my ($n) = @_;
            if (($n->{type} // "") =~ /^(con|floating_con)$/ && $n->{visible}) {
                my $r = $n->{rect};
                print join(" ", $r->{x}, $r->{y}, $r->{width}, $r->{height},
                           $n->{fullscreen_mode} ? 1 : 0, $n->{app_id} // "-",
                           $n->{name} // ""), "\n";
            }
            walk($_) for @{$n->{nodes} // []}, @{$n->{floating_nodes} // []};
        }
        walk($tree);'
}

# has_sway_window PATTERN: a shown window's line matches PATTERN (grep -E).
has_sway_window() { sway_windows | grep -Eq "$1"; }
no_sway_window() { ! has_sway_window "$1"; }

# wl_shot PNG [OUTPUT]: the whole layout, or one output, without the pointer;
# wl_shot_pointer PNG: the layout with the pointer drawn in.
wl_shot() {
    local args=()
    [[ -n ${2:-} ]] && args=(-o "$2")
    run_as_user grim "${args[@]}" "$XDG_RUNTIME_DIR/shot.png" && mv "$XDG_RUNTIME_DIR/shot.png" "$1"
}
wl_shot_pointer() {
    run_as_user grim -c "$XDG_RUNTIME_DIR/shot.png" && mv "$XDG_RUNTIME_DIR/shot.png" "$1"
}

# wl_keys KEY...: presses and releases each named key (xkb names: Return,
# Shift_L, a; shift+Tab with shift held) on a virtual keyboard made half a
# second before, so that the focused window knows its keymap when the key
# comes.
wl_keys() {
    local args=(-s 500) key
    for key in "$@"; do
        if [[ $key == shift+* ]]; then
            args+=(-M shift -k "${key#shift+}" -m shift -s 100)
        else
            args+=(-k "$key" -s 100)
        fi
    done
    run_as_user wtype "${args[@]}" -s 300
}

# wl_pointer COMMAND...: the virtual pointer (to X Y, by DX DY, click,
# sleep MS), made 300 ms before the first command for the same reason.
wl_pointer() {
    run_as_user "$TESSERA_POINTER_BIN" --extent "$layout_width" "$layout_height" sleep 300 "$@" sleep 200
}

# start_pointer: a virtual pointer that stays on the seat, as a mouse does,
# while programs start and end, until stop_pointer or the test's end;
# pointer_do COMMAND... moves it (the commands of wl_pointer) and returns
# once the compositor has had them.
start_pointer() {
    rm -f "$work/pointer.in" "$work/pointer.out"
    mkfifo "$work/pointer.in" "$work/pointer.out"
    # Its output, then its input: each end opens as the other side opens it.
    start_as_user "$work/pointer.out" "$work/pointer.err" sh -c 'exec "$@" <"$0"' \
        "$work/pointer.in" "$TESSERA_POINTER_BIN" --extent "$layout_width" "$layout_height" -
    pointer_pid=$started_pid
    exec {pointer_out}<"$work/pointer.out" {pointer_in}>"$work/pointer.in"
    wait_until 10 seat_has_pointer || fail "the virtual pointer did not appear"
}
pointer_do() {
    local answer
    echo "$*" >&"$pointer_in"
    read -r -t 30 answer <&"$pointer_out" && [[ $answer == done ]] ||
        fail "the virtual pointer did not do: $* ($(cat "$work/pointer.err"))"
}
stop_pointer() {
    exec {pointer_in}>&- {pointer_out}<&-
    wait_until 10 ended "$pointer_pid" || fail "the virtual pointer did not end"
    wait "$pointer_pid" 2>/dev/null || true
}

# seat_has_pointer: a pointer device is there (the virtual pointer's client runs).
seat_has_pointer() { run_as_user swaymsg -t get_seats -r | grep -q '"type": "pointer"'; }

# pixel PNG X Y: the pixel's "R,G,B".
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
