#!/usr/bin/env bash
# "tessera /c" shows the setup panel; choosing Floating and pressing Enter
# writes a 20-byte MODEN1.DAT that holds the floating mode and every other
# setting as it was; Cancel after changes leaves the file as it was.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768
make_install 4
settings=$TESSERA_PROGDIR/MODEN1.DAT

# Points of the panel's controls, in pixels inside the window.
floating=(82 51)
transitions=(82 154)
speed_up=(196 45)
cancel=(318 224)

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

open_panel() {
    start_tessera /c
    window=$(wait_window "$tessera_pid")
    [[ $(xdotool getwindowname "$window") == "Tessera Screen Saver 1.6" ]] ||
        fail "unexpected window name: $(xdotool getwindowname "$window")"
    geometry=$(xdotool getwindowgeometry "$window")
    grep -q "Geometry: 396x279" <<<"$geometry" || fail "the panel is not 396x279: $geometry"
    # Centred on the 1024 x 768 screen (5940 x 4185 twips).
    grep -q "Position: 314,245" <<<"$geometry" || fail "the panel is not centred: $geometry"
}

ended_with() {
    wait_until 30 ended "$tessera_pid" || fail "$1 did not end the program"
    [[ $(exit_status "$tessera_pid") == 0 ]] || fail "$1 did not end with status 0"
}

# Centred, 10 s, clicks off, transitions on, speed 5, tiles, no acceleration,
# backgrounds on, tile 4.
write_settings PhotoSeconds=10 Transitions=1 BackgroundsOn=1
open_panel
# The window is mapped before its first paint: wait for the face to show.
face_is_grey() {
    import -window "$window" "$work/panel.png" &&
        [[ $(convert "$work/panel.png" -format '%[pixel:p{2,2}]' info:) == "srgb(192,192,192)" ]]
}
wait_until 30 face_is_grey || fail "the panel's face is not light grey"
click "${floating[@]}"
xdotool windowfocus --sync "$window"
xdotool key Return
ended_with Enter
[[ $(stat -c %s "$settings") == 20 ]] || fail "MODEN1.DAT is not 20 bytes"
expected=$(perl -e 'print unpack("H*", pack("s<*", 1, 10, 0, 1, 1, 5, 0, 0, 1, 4))')
[[ $(xxd -p "$settings") == "$expected" ]] ||
    fail "MODEN1.DAT does not hold the floating mode and the other settings: $(xxd -p "$settings")"

# Thumbnails; then Floating, Use Transitions and a faster speed, and Cancel.
write_settings PhotoSeconds=25 CameraClicks=1 DisplayMode=3 FloatSpeed=20 BackgroundKind=1 Acceleration=1 TileNumber=17
cp "$settings" "$work/before.dat"
open_panel
click "${floating[@]}"
click "${transitions[@]}"
click "${speed_up[@]}"
click "${cancel[@]}"
ended_with Cancel
cmp -s "$settings" "$work/before.dat" || fail "Cancel changed MODEN1.DAT"

# A first run: start-up leaves an empty file, which Cancel does not fill.
rm -f "$settings"
open_panel
click "${floating[@]}"
click "${cancel[@]}"
ended_with Cancel
[[ -f $settings && ! -s $settings ]] || fail "Cancel on a first run wrote settings"
echo "3 passed, 0 failed"
