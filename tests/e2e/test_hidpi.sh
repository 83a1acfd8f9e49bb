#!/usr/bin/env bash
# At a device pixel ratio of 2 the windows keep their layout in twips (twice
# the pixels of each designed size and place) and pictures are drawn at the
# screen's pixels: a photo with the detail for it shows every one of its
# pixels, not a 96-dpi copy enlarged. With TESSERA_SCREENSHOTS set to a
# folder, the pictures of the windows at ratio 2 are kept there.
source "$(dirname "$0")/lib.sh"
start_xvfb 1600x1200
make_install 6
export QT_SCALE_FACTOR=2

keep() { [[ -z ${TESSERA_SCREENSHOTS:-} ]] || cp "$1" "$TESSERA_SCREENSHOTS/$2"; }

# The setup panel: 5940 x 4185 twips, 396 x 279 logical pixels, 792 x 558 on the screen.
write_settings PhotoSeconds=10 FloatSpeed=20 BackgroundsOn=1
start_tessera /c
wait_until 60 window_at "$tessera_pid" 792 558 || fail "the panel is not 792 x 558 at ratio 2"
read -r _ _ panel < <(window_at "$tessera_pid" 792 558)
drawn() { import -window "$panel" "$work/panel.png" && (($(coloured_pixels "$work/panel.png") > 100000)); }
wait_until 30 drawn || fail "the panel is not drawn"
keep "$work/panel.png" hidpi-panel.png
stop_program "$tessera_pid"

# The calendar: 639 x 479 logical, 1278 x 958 on the screen, centred.
write_settings PhotoSeconds=10 DisplayMode=2
start_tessera /s
wait_until 60 window_at "$tessera_pid" 1278 958 || fail "the calendar is not 1278 x 958 at ratio 2"
read -r X Y _ < <(window_at "$tessera_pid" 1278 958)
((X >= 160 && X <= 162 && Y >= 120 && Y <= 122)) || fail "the calendar is not in the middle: $X, $Y"
calendar_shown() { screenshot "$work/calendar.png" && (($(coloured_pixels "$work/calendar.png") > 300000)); }
wait_until 60 calendar_shown || fail "the calendar is not drawn"
keep "$work/calendar.png" hidpi-calendar.png
stop_program "$tessera_pid"

# The mosaic over tiles: 640 x 479 logical, 1280 x 958 on the screen.
write_settings PhotoSeconds=10 DisplayMode=3 BackgroundsOn=1
start_tessera /s
wait_until 60 window_at "$tessera_pid" 1280 958 || fail "the mosaic is not 1280 x 958 at ratio 2"
# Tiled all over: nothing of the window is black.
mosaic_shown() { screenshot "$work/mosaic.png" && [[ $(photo_box "$work/mosaic.png") == 1280x958+160+12[12] ]]; }
wait_until 60 mosaic_shown || fail "the mosaic is not tiled in the middle: $(photo_box "$work/mosaic.png")"
keep "$work/mosaic.png" hidpi-mosaic.png
stop_program "$tessera_pid"

# The centred photo: 282 x 422 logical, 564 x 844 on the screen, centred.
write_settings
start_tessera /s
photo_shown() { screenshot "$work/photo.png" && [[ $(photo_box "$work/photo.png") == 564x844+518+178 ]]; }
wait_until 60 photo_shown || fail "the photo is not 564 x 844 in the middle: $(photo_box "$work/photo.png")"
keep "$work/photo.png" hidpi-saver.png
stop_program "$tessera_pid"

# Photos of 564 x 844 pixels in columns of one pixel, black and white: at
# ratio 2 each of their pixels has a pixel of the screen, so neighbouring
# columns differ everywhere. A frame drawn at 282 x 422 and enlarged would
# show grey.
convert -size 2x1 xc:black -fill white -draw 'point 1,0' "$work/pair.png"
convert -size 564x844 "tile:$work/pair.png" -type TrueColor "BMP3:$work/stripes.bmp"
for photo in "$work/install/PHOTOS/"*.bmp; do cp "$work/stripes.bmp" "$photo"; done
start_tessera /s
# Half of its 564 x 844 pixels are white.
stripes_shown() { screenshot "$work/photo.png" && (($(coloured_pixels "$work/photo.png") > 230000)); }
wait_until 60 stripes_shown || fail "the striped photo is not shown: $(photo_box "$work/photo.png")"
# The share of pixels that differ from their right-hand neighbour by more than half.
sharp() {
    convert "$work/photo.png" -crop 560x840+520+180 +repage \( +clone -roll -1+0 \) \
        -compose difference -composite -colorspace gray -threshold 50% -format '%[fx:mean]' info:
}
share=$(sharp)
[[ $(echo "$share > 0.98" | bc -l 2>/dev/null || awk "BEGIN {print ($share > 0.98)}") == 1 ]] ||
    fail "the photo is not drawn at the screen's pixels: $share of neighbouring columns differ"
stop_program "$tessera_pid"
echo "1 passed, 0 failed"
