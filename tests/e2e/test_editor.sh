#!/usr/bin/env bash
# The photo editor from the setup panel: a strip thumbnail dragged onto an
# empty cell of the saver view and saved (answering OK to the question and to
# the notice) is the one entry of SAV.DAT once the editor has returned and
# the panel has been cancelled.
source "$(dirname "$0")/lib.sh"

start_xvfb 1024x768
make_install 6
start_tessera /c

# window_at WIDTH HEIGHT: "X Y" of the visible window of that size.
window_at() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$tessera_pid" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        if ((WIDTH == $1 && HEIGHT == $2)); then
            echo "$X $Y"
            return 0
        fi
    done
    return 1
}
no_window_at() { ! window_at "$@"; }
# at LEFT TOP WIDTH HEIGHT: the screen point at the middle of a control,
# given in twips within the window found last.
at() { echo "$((wx + ($1 + $3 / 2) / 15)) $((wy + ($2 + $4 / 2) / 15))"; }
# pixels PNG LEFT TOP WIDTH HEIGHT COLOUR: pixels of that colour in a control.
pixels() {
    convert "$1" -crop "$(($4 / 15))x$(($5 / 15))+$((wx + $2 / 15))+$((wy + $3 / 15))" +repage \
        -alpha off -transparent "$6" -alpha extract -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}

# The panel (5940 × 4185 twips) and its Edit Photos.
wait_until 60 window_at 396 279 || fail "no setup panel"
read -r wx wy < <(window_at 396 279)
panel_x=$wx panel_y=$wy
xdotool mousemove $(at 2820 3180 1515 375) click 1

# The editor (7995 × 7245 twips), centred on the screen.
wait_until 60 window_at 533 483 || fail "Edit Photos did not open the editor"
read -r wx wy < <(window_at 533 483)
((wx >= 245 && wx <= 246 && wy >= 142 && wy <= 143)) || fail "editor not centred: $wx,$wy"

# Save (btnSaveCal) is grey while the saver arrangement is empty.
save_button=(5400 6720 810 390)
save_enabled() {
    screenshot "$work/shot.png" &&
        (($(pixels "$work/shot.png" "${save_button[@]}" blue) > 20))
}
save_enabled && fail "Save is enabled before any change"

# Drag the first strip thumbnail (btnMList(0) in the strip panel at 120, 180)
# onto the empty cell 3 (btnCal(3) in the matrix frame at 180, 2520): the
# drag starts as the button goes down, the photo lands in the first empty
# cell, which is cell 0.
read -r sx sy < <(at $((120 + 120)) $((180 + 60)) 930 1380)
read -r tx ty < <(at $((180 + 60 + 3 * 1200 + 75)) $((2520 + 240 + 75)) 930 1380)
xdotool mousemove "$sx" "$sy" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((sx + (tx - sx) * step / 8)) $((sy + (ty - sy) * step / 8))
done
xdotool mouseup 1
wait_until 30 save_enabled || fail "the drop did not change the arrangement"

# Save: the question (5385 × 1275 twips) answered with Enter, then the notice.
xdotool mousemove $(at "${save_button[@]}") click 1
wait_until 30 window_at 359 85 || fail "no save question"
xdotool key Return
wait_until 30 test -s "$work/install/DATA/SAV.DAT" || fail "SAV.DAT was not written"
wait_until 30 window_at 359 85 || fail "no success notice"
xdotool key Return
wait_until 30 no_window_at 359 85 || fail "the notice did not close"

# Return, then Cancel in the panel, which ends the program.
xdotool mousemove $(at 6300 6720 1560 390) click 1
wait_until 30 no_window_at 533 483 || fail "Return did not close the editor"
wx=$panel_x wy=$panel_y
xdotool mousemove $(at 4320 3180 900 375) click 1
wait_until 30 ended "$tessera_pid" || fail "Cancel did not end the program"

# SAV.DAT: tag 2, one record, the photo name "\p0001.bmp" and its thumbnail's.
read -r -a words < <(od -An -v -t u2 -N 4 "$work/install/DATA/SAV.DAT")
[[ ${words[0]} == 2 && ${words[1]} == 1 ]] || fail "SAV.DAT header: ${words[*]}"
printf '\x0a\x00\\p0001.bmp\x0a\x00\\t0001.bmp' >"$work/record"
tail -c +5 "$work/install/DATA/SAV.DAT" | cmp -s - "$work/record" ||
    fail "SAV.DAT record: $(tail -c +5 "$work/install/DATA/SAV.DAT" | od -An -c)"
echo "1 passed, 0 failed"
