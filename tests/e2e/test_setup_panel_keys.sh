#!/usr/bin/env bash
# The setup panel with the keyboard alone: Tab and Shift+Tab reach the
# controls, Space works them. Choose Tile opens the tile chooser, whose cells
# the arrow keys go through; Space picks one; then Floating, three steps of
# the float speed, and OK, reached with Shift+Tab: MODEN1.DAT holds the
# mode, the speed and the tile, and every other setting as it was.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768
make_install 4
settings=$TESSERA_PROGDIR/MODEN1.DAT
# Centered, backgrounds on with tiles, tile 4, speed 5.
write_settings DisplayMode=0 BackgroundsOn=1 BackgroundKind=0 TileNumber=4 FloatSpeed=5 \
    PhotoSeconds=10 Transitions=1
start_tessera /c
window=$(wait_window "$tessera_pid")
face_is_grey() {
    import -window "$window" "$work/panel.png" &&
        [[ $(convert "$work/panel.png" -format '%[pixel:p{2,2}]' info:) == "srgb(192,192,192)" ]]
}
wait_until 30 face_is_grey || fail "the panel does not show"
xdotool windowfocus --sync "$window"
keys() { xdotool key --delay 30 "$@"; }
shot() { import -window "$window" "$work/$1.png"; }

# From the window: Floating, Centered, Thumbnail Mosaic, Calendar Viewer, the
# seconds' two arrows, Use Transitions, Use Camera Clicks, Backgrounds, Tiles,
# Starfield, Choose Tile (Float Speed and Photo Acceleration are off in
# Centered mode).
keys $(printf 'Tab %.0s' {1..12}) space
# The chooser opens on the current tile, 4; down a row and right: tile 15.
keys Down Right
[[ -n ${TESSERA_SCREENSHOTS:-} ]] && shot chooser && cp "$work/chooser.png" "$TESSERA_SCREENSHOTS/chooser-keyboard.png"
keys space
# Back from Choose Tile to Floating, Space; on to the float speed's up arrow,
# three presses; then back past the modes to OK, Space.
keys $(printf 'shift+Tab %.0s' {1..11}) space
keys $(printf 'Tab %.0s' {1..4}) space space space
[[ -n ${TESSERA_SCREENSHOTS:-} ]] && shot panel && cp "$work/panel.png" "$TESSERA_SCREENSHOTS/panel-keyboard.png"
keys $(printf 'shift+Tab %.0s' {1..5}) space
wait_until 30 ended "$tessera_pid" || fail "OK did not end the program"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "OK ended with status $(exit_status "$tessera_pid")"
# Floating, speed 20, tile 15; the rest as written.
expected=$(perl -e 'print unpack("H*", pack("s<*", 1, 10, 0, 1, 1, 20, 0, 0, 1, 15))')
[[ $(xxd -p "$settings") == "$expected" ]] ||
    fail "MODEN1.DAT: $(xxd -p "$settings"), not $expected"
echo "1 passed, 0 failed"
