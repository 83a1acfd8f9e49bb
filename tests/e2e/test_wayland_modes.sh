#!/usr/bin/env bash
# The calendar and the mosaic on a Wayland desktop (a headless sway with two
# outputs): a black backdrop fullscreen on each output, the calendar or the
# mosaic over it in the middle of the first, at the output's scale.
# Calendar: the month of the date the test gives the process (libfaketime),
# today's number in red, a click lands on "Next Month" where it is drawn;
# pointer movement, clicks beside the buttons and keys other than Enter leave
# it up, Return ends it. Mosaic: its cells change, and a letter, a click, or
# a movement (over the mosaic or the other output's backdrop) ends it, while
# shift does not.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
libfaketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1 || true)
[[ -n $libfaketime ]] || fail "libfaketime is missing (Debian package faketime)"
start_sway 1280x800 1024x768
make_install 6
give_to_user "$work"

# The saver's windows at the first output's scale: the calendar of 9585 x
# 7185 twips and the mosaic of 9600 x 7185, in its middle.
scale=$(saver_scale 1280 800)
# pixels PNG RECT COLOUR: pixels of exactly that colour in the rectangle.
pixels() {
    convert "$1" -crop "$2" +repage -alpha off -transparent "$3" -alpha extract -negate \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
fullscreen_on() { has_sway_window "^$1 0 $2 $3 1 "; }
backdrops_shown() { fullscreen_on 0 1280 800 && fullscreen_on 1280 1024 768; }
second_black() {
    wl_shot "$work/second.png" HEADLESS-2 && (($(coloured_pixels "$work/second.png") == 0))
}
# drawn_at W H: "X Y" of what is not black on the first output, when it is
# W x H in the output's middle (the calendar's border, the mosaic's tiles).
drawn_at() {
    wl_shot "$work/first.png" HEADLESS-1 || return 1
    [[ $(photo_box "$work/first.png") =~ ^$1x$2\+([0-9]+)\+([0-9]+)$ ]] || return 1
    local x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]}
    ((2 * x - (1280 - $1) <= 1 && (1280 - $1) - 2 * x <= 1)) || return 1
    ((2 * y - (800 - $2) <= 1 && (800 - $2) - 2 * y <= 1)) || return 1
    echo "$x $y"
}
# modes_start W H: waits for the backdrops on both outputs, the second one
# black, and the window of W x H drawn in the first one's middle (part of
# the backdrop: the compositor does not place it); sets wx, wy. The pointer
# rests over that window (where the compositor may show it until it moves).
modes_start() {
    wait_until 60 backdrops_shown || fail "no fullscreen backdrop on each output: $(sway_windows)"
    wait_until 60 drawn_at "$1" "$2" ||
        fail "no $1 x $2 window in the middle of the output: $(photo_box "$work/first.png")"
    read -r wx wy < <(drawn_at "$1" "$2")
    wait_until 30 second_black || fail "the second output is not black"
    # Nothing of the saver's shows as a window of its own over the backdrops.
    (($(sway_windows | wc -l) == 2)) || fail "not the two backdrops alone: $(sway_windows)"
}

# The calendar, on 10 February 2024 (a Saturday): 1 February is a Thursday
# (cell 4), today is cell 13. Under AddressSanitizer the allocator's release
# to the system reads the clock from inside malloc, where libfaketime's first
# call deadlocks: the release is off.
write_settings DisplayMode=2
start_pointer
pointer_do to 250 300
# The library goes into the program itself, past setpriv, which would make
# the library's shared memory its own, root's.
: >"$work/tessera.err"
start_as_user "$work/tessera.out" "$work/tessera.err" env TZ=UTC LD_PRELOAD="$libfaketime" \
    FAKETIME="@2024-02-10 12:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0:allocator_release_to_os_interval_ms=-1" \
    "$TESSERA_BIN" /s
tessera_pid=$started_pid
cw=$(scaled 9585 "$scale") ch=$(scaled 7185 "$scale")
modes_start "$cw" "$ch"
# twips_rect LEFT TOP WIDTH HEIGHT: the output's rectangle "WxH+X+Y" of a
# control of the calendar, its edges rounded at the scale.
twips_rect() {
    local x y
    x=$(scaled "$1" "$scale") y=$(scaled "$2" "$scale")
    echo "$(($(scaled $(($1 + $3)) "$scale") - x))x$(($(scaled $(($2 + $4)) "$scale") - y))+$((wx + x))+$((wy + y))"
}
cell_rect() { twips_rect $((4680 + 660 * ($1 % 7))) $((1680 + 600 * ($1 / 7))) 675 615; }
grid_rect=$(twips_rect 4680 1680 4635 3615)
# at_twips X Y: the output's point of a place of the calendar.
at_twips() { echo "$((wx + $(scaled "$1" "$scale"))) $((wy + $(scaled "$2" "$scale")))"; }
shot() { wl_shot "$work/shot.png" HEADLESS-1; }
numbers_in() { pixels "$work/shot.png" "$(cell_rect "$1")" blue; }
february_shown() { shot && (($(numbers_in 32) > 20)) && (($(pixels "$work/shot.png" "$(cell_rect 13)" red) > 20)); }
wait_until 60 february_shown || fail "the calendar does not show February 2024 with today in red"
(($(numbers_in 33) == 0 && $(numbers_in 3) == 0)) || fail "February 2024 is not laid out from Thursday"
(($(pixels "$work/shot.png" "$grid_rect" red) == $(pixels "$work/shot.png" "$(cell_rect 13)" red))) ||
    fail "a red number outside today's cell"
[[ -n ${TESSERA_SCREENSHOTS:-} ]] && cp "$work/shot.png" "$TESSERA_SCREENSHOTS/wayland-calendar.png"

# Movement over the calendar and the backdrop, a click on the photo and on
# the other output, and keys other than Enter leave it up; the click on Next
# Month after them shows March 2024 (its 31st in cell 35, no red number).
read -r px py < <(at_twips 2000 3000)
pointer_do to $((wx + 20)) $((wy + 20)) sleep 100 by 5 5 sleep 100 to 10 10 sleep 100 by 0 3
pointer_do to "$px" "$py" sleep 100 click sleep 100 to 1500 300 sleep 100 click
wl_keys a space Escape Shift_L
read -r nx ny < <(at_twips $((6480 + 1755 / 2)) $((6600 + 435 / 2)))
pointer_do to "$nx" "$ny" sleep 100 click
march_shown() { shot && (($(numbers_in 35) > 20)) && (($(pixels "$work/shot.png" "$grid_rect" red) == 0)); }
wait_until 60 march_shown || fail "a click on Next Month did not show March 2024"
running "$tessera_pid" || fail "movement, a click beside the buttons or a key ended the calendar"
# Prev Month brings February back, today in red again.
read -r bx by < <(at_twips $((4620 + 1755 / 2)) $((6600 + 435 / 2)))
pointer_do to "$bx" "$by" sleep 100 click
wait_until 60 february_shown || fail "a click on Prev Month did not show February 2024 again"
# Search opens its dialog, a window of its own that sway shows in the middle
# of the calendar's output. Sway gives no new window the keyboard over a
# fullscreen one (the backdrop): a click on the dialog gives it the keys, and
# its OK (Return) closes it; the calendar's Return then ends the calendar.
windows_now=$(sway_windows | wc -l)
search_open() { (($(sway_windows | wc -l) > windows_now)); }
search_closed() { (($(sway_windows | wc -l) == windows_now)); }
read -r sx sy < <(at_twips $((8340 + 1095 / 2)) $((6000 + 435 / 2)))
pointer_do to "$sx" "$sy" sleep 100 click
wait_until 30 search_open || fail "Search opened no dialog: $(sway_windows)"
dialog=$(sway_windows | grep -v '^[0-9]* [0-9]* [0-9]* [0-9]* 1 ')
[[ $dialog =~ ^([0-9]+)\ ([0-9]+)\ ([0-9]+)\ ([0-9]+)\  ]] || fail "no dialog window: $dialog"
dx=${BASH_REMATCH[1]} dy=${BASH_REMATCH[2]} dw=${BASH_REMATCH[3]} dh=${BASH_REMATCH[4]}
((${dx} * 2 + dw - 1280 <= 2 && 1280 - dw - dx * 2 <= 2 && dy * 2 + dh - 800 <= 2 && 800 - dh - dy * 2 <= 2)) ||
    fail "the search dialog is not in the middle of the output: $dialog"
pointer_do to $((dx + dw / 2)) $((dy + 8)) sleep 100 click
wl_keys Return
wait_until 30 search_closed || fail "Return did not close the search dialog: $(sway_windows)"
wl_keys Return
wait_until 30 ended "$tessera_pid" || fail "Return did not end the calendar"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "the calendar did not end cleanly"
wait_until 30 no_sway_window tessera || fail "the calendar's windows stayed after its end: $(sway_windows)"

# The mosaic over tiles: its cells change from one shot to a later one. (The
# pointer's hiding is the centred saver's, which test_wayland_saver sees:
# here, whether sway tells a window that shows under a resting pointer of it
# depends on the timing, and a movement would end the mosaic.)
write_settings DisplayMode=3 BackgroundsOn=1
mw=$(scaled 9600 "$scale") mh=$(scaled 7185 "$scale")
pointer_do to 300 300
start_user_tessera /s
modes_start "$mw" "$mh"
wl_shot "$work/first.png" HEADLESS-1
cells_changed() {
    wl_shot "$work/later.png" HEADLESS-1 &&
        [[ $(compare -metric AE "$work/first.png" "$work/later.png" null: 2>&1 || true) != 0* ]]
}
wait_until 60 cells_changed || fail "the mosaic's cells do not change"
[[ -n ${TESSERA_SCREENSHOTS:-} ]] && cp "$work/later.png" "$TESSERA_SCREENSHOTS/wayland-mosaic.png"
# Shift leaves it running: the cells change after it.
wl_keys Shift_L
cp "$work/later.png" "$work/first.png"
wait_until 60 cells_changed || fail "the mosaic's cells do not change after shift"
running "$tessera_pid" || fail "shift ended the mosaic"
wl_keys a
wait_until 30 ended "$tessera_pid" || fail "a letter did not end the mosaic"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "the mosaic did not end cleanly on a letter"

# Each of these ends it, cleanly, with the pointer resting at a place when
# the mosaic starts: a click on a cell, a click on the other output's
# backdrop, a movement over the mosaic, over the other backdrop.
ends_mosaic() {
    local what=$1 x=$2 y=$3
    shift 3
    pointer_do to "$x" "$y"
    start_user_tessera /s
    wait_until 60 backdrops_shown || fail "no fullscreen backdrop on each output: $(sway_windows)"
    wait_until 60 drawn_at "$mw" "$mh" || fail "no mosaic before $what"
    running "$tessera_pid" || fail "the pointer resting before $what ended the mosaic"
    pointer_do "$@"
    wait_until 30 ended "$tessera_pid" || fail "$what did not end the mosaic"
    [[ $(exit_status "$tessera_pid") == 0 ]] || fail "the mosaic did not end cleanly after $what"
}
ends_mosaic "a click on a cell" 640 400 click
ends_mosaic "a click on the other output" 1700 400 click
ends_mosaic "a movement over the mosaic" 640 400 by 1 0 sleep 200 by 1 0
ends_mosaic "a movement over the other output" 1700 400 by 0 1 sleep 200 by 0 1
stop_pointer
echo "1 passed, 0 failed"
