#!/usr/bin/env bash
# On a screen larger than the design's the saver draws its photo from the
# large copy beside the stored file (X.jpg beside X.bmp): a photo of a fine
# pattern keeps it on the screen, centred and floating, where an enlargement
# of the stored file would blur it. Without a copy the stored file is
# enlarged; with scale=classic the photo has the design's size and the stored
# file's own pixels.
source "$(dirname "$0")/lib.sh"
start_xvfb 1920x1080
make_install 4
box=$(photo_size 1920 1080)
[[ $box == 635x950 ]] || fail "the photo box would be $box"

# Columns of one pixel, white and black (a white one first, so that the
# photo's place shows): the stored photo at the design's 282 x 422, its copy
# at the 635 x 950 of the screen's box.
convert -size 2x1 xc:white -fill black -draw 'point 1,0' "$work/pair.png"
convert -size 282x422 "tile:$work/pair.png" -type TrueColor "BMP3:$work/stored.bmp"
convert -size 635x950 "tile:$work/pair.png" -colorspace Gray -quality 100 "$work/copy.jpg"
for photo in "$work/install/PHOTOS/"*.bmp; do
    cp "$work/stored.bmp" "$photo"
    cp "$work/copy.jpg" "${photo%.bmp}.jpg"
done

# shown BOX: the photo of that size (and place) is on the screen, whole.
shown() { screenshot "$work/shot.png" && [[ $(photo_box "$work/shot.png") == $1 ]] &&
          (($(coloured_pixels "$work/shot.png") > ${2:-100000})); }

# Centred: the copy's columns, one to one.
write_settings
start_tessera /s
wait_until 60 shown "$box+643+65" || fail "no centred photo of $box: $(photo_box "$work/shot.png")"
share=$(sharpness "$work/shot.png")
above "$share" 0.95 || fail "the centred photo is not drawn from its copy: $share of its columns differ"
[[ -z ${TESSERA_SCREENSHOTS:-} ]] || cp "$work/shot.png" "$TESSERA_SCREENSHOTS/saver-1920.png"
stop_program "$tessera_pid"

# Floating: the X server draws the same frame at each place.
write_settings DisplayMode=1 FloatSpeed=40
start_tessera /s
wait_until 60 shown "$box+*" || fail "no floating photo of $box: $(photo_box "$work/shot.png")"
share=$(sharpness "$work/shot.png")
above "$share" 0.95 || fail "the floating photo is not drawn from its copy: $share of its columns differ"
stop_program "$tessera_pid"

# Without the copies the stored file is enlarged: its columns blur.
rm "$work/install/PHOTOS/"*.jpg
write_settings
start_tessera /s
wait_until 60 shown "63[45]x950+643+65" || fail "no enlarged photo: $(photo_box "$work/shot.png")"
share=$(sharpness "$work/shot.png")
above 0.5 "$share" || fail "the enlarged photo has $share sharp columns: the check sees nothing"
stop_program "$tessera_pid"

# Classic: the design's 282 x 422 in the middle of the screen, the stored
# file's own columns (the last of them black).
write_scale_setting classic
start_tessera /s
wait_until 60 shown "281x422+819+329" 50000 || fail "no classic photo: $(photo_box "$work/shot.png")"
share=$(sharpness "$work/shot.png")
above "$share" 0.95 || fail "the classic photo is not the stored file's pixels: $share"
stop_program "$tessera_pid"
echo "1 passed, 0 failed"
