#!/usr/bin/env bash
# What the centred saver shows over the tiles: each new photo in the box in
# the middle of the screen, through its transition, the tiles around it
# untouched; over the tiles and over black, the same screen again where
# another window has been; and the program's icon on the window.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768
make_install 4
xdotool mousemove 500 400
# The photo box fitted to the screen (1.6 times the design), in its middle.
box=$(photo_size 1024 768)
[[ $box == 451x675 ]] || fail "the photo box would be $box"
place=$box+286+46
photo_of() { convert "$1" -crop "$place" +repage "$2"; }
tiles_of() { convert "$1" -fill black -draw "rectangle 286,46 736,720" "$2"; }
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# A new photo every second through its transitions: the box's pixels change,
# the tiles around it stay as they were.
write_settings PhotoSeconds=1 Transitions=1 BackgroundsOn=1
start_tessera /s
wait_window "$tessera_pid" >/dev/null
tiled() {
    screenshot "$work/a.png" && tiles_of "$work/a.png" "$work/t1.png" &&
        (($(coloured_pixels "$work/t1.png") > 1024 * 768 - 451 * 675 - 1000))
}
wait_until 60 tiled || fail "no tiles around the photo: $(coloured_pixels "$work/t1.png") coloured pixels"
photo_of "$work/a.png" "$work/p1.png"
other_photo() {
    screenshot "$work/b.png" && photo_of "$work/b.png" "$work/p2.png" &&
        (($(differing "$work/p1.png" "$work/p2.png") > 451 * 675 / 4))
}
wait_until 60 other_photo || fail "the centred photo does not change"
tiles_of "$work/b.png" "$work/t2.png"
(($(differing "$work/t1.png" "$work/t2.png") == 0)) ||
    fail "the tiles changed with the photo: $(differing "$work/t1.png" "$work/t2.png") pixels"
stop_program "$tessera_pid"

# One still photo, over the tiles and over black (which the X server paints
# by itself, without Qt's copy of the window): a window over it comes and
# goes, and the screen is what it was before.
for background in tiles black; do
    if [[ $background == tiles ]]; then
        write_settings PhotoSeconds=3600 BackgroundsOn=1
        around() { (($(coloured_pixels "$1") > 1024 * 768 - 451 * 675 - 1000)); }
    else
        write_settings PhotoSeconds=3600
        around() { (($(coloured_pixels "$1") == 0)); }
    fi
    rm -f "$work/c.png"
    start_tessera /s
    wait_window "$tessera_pid" >/dev/null
    # Settled: the background and the photo are there, and the screen is the
    # one of the poll before.
    settled() {
        screenshot "$work/d.png" || return 1
        local changed=1
        [[ -f $work/c.png ]] && changed=$(differing "$work/c.png" "$work/d.png")
        mv "$work/d.png" "$work/c.png"
        tiles_of "$work/c.png" "$work/t3.png" && photo_of "$work/c.png" "$work/p3.png" &&
            around "$work/t3.png" &&
            (($(coloured_pixels "$work/p3.png") > 451 * 675 / 2 && changed == 0))
    }
    wait_until 60 settled || fail "the centred photo over $background does not settle"
    pass_window_over 400x300+150+200
    as_before() { screenshot "$work/e.png" && (($(differing "$work/c.png" "$work/e.png") == 0)); }
    wait_until 30 as_before ||
        fail "over $background, after the window went $(differing "$work/c.png" "$work/e.png") pixels differ"
    running "$tessera_pid" || fail "the saver ended"
    # The window gets the program's icon once the photo is up.
    has_icon() { xprop -id "$(visible_window "$tessera_pid")" _NET_WM_ICON | grep -q '='; }
    wait_until 30 has_icon || fail "the saver's window has no icon"
    stop_program "$tessera_pid"
done
echo "1 passed, 0 failed"
