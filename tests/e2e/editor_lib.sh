# Shared by the real-window tests of the photo editor; sourced after lib.sh.
# Controls are given in twips within the window that the script works in,
# whose left and top on the screen the script keeps in wx and wy.

# at LEFT TOP WIDTH HEIGHT: the screen point at the middle of a control.
at() { echo "$((wx + ($1 + $3 / 2) / 15)) $((wy + ($2 + $4 / 2) / 15))"; }
# pixels PNG LEFT TOP WIDTH HEIGHT COLOUR: pixels of that colour in a control.
pixels() {
    convert "$1" -crop "$(($4 / 15))x$(($5 / 15))+$((wx + $2 / 15))+$((wy + $3 / 15))" +repage \
        -alpha off -transparent "$6" -alpha extract -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}

# drag FROM TO, each LEFT TOP WIDTH HEIGHT: drags from the middle of one
# control to the middle of the other, in eight moves; the drag starts as the
# button goes down.
drag() {
    local sx sy tx ty step
    read -r sx sy < <(at "$1" "$2" "$3" "$4")
    read -r tx ty < <(at "$5" "$6" "$7" "$8")
    xdotool mousemove "$sx" "$sy" mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((sx + (tx - sx) * step / 8)) $((sy + (ty - sy) * step / 8))
    done
    xdotool mouseup 1
}

# open_editor PID: the setup panel (5940 × 4185 twips) of the program and
# its Edit Photos; prints "PANEL_X PANEL_Y EDITOR_X EDITOR_Y", where the panel
# and the editor (7995 × 7245 twips) lie on the screen.
open_editor() {
    local wx wy px py
    wait_until 60 window_at "$1" 396 279 || fail "no setup panel"
    read -r px py _ < <(window_at "$1" 396 279)
    wx=$px wy=$py
    xdotool mousemove $(at 2820 3180 1515 375) click 1
    wait_until 60 window_at "$1" 533 483 || fail "Edit Photos did not open the editor"
    read -r wx wy _ < <(window_at "$1" 533 483)
    echo "$px $py $wx $wy"
}

# close_editor_and_panel PID EDITOR_X EDITOR_Y PANEL_X PANEL_Y: the editor's
# Return, then Cancel in the panel, which ends the program.
close_editor_and_panel() {
    local wx=$2 wy=$3
    xdotool mousemove $(at 6300 6720 1560 390) click 1
    wait_until 30 no_window_at "$1" 533 483 || fail "Return did not close the editor"
    wx=$4 wy=$5
    xdotool mousemove $(at 4320 3180 900 375) click 1
    wait_until 30 ended "$1" || fail "Cancel did not end the program"
}

# expect_first_photo_saved: SAV.DAT of the installation is tag 2 and one
# record, the photo name "\p0001.bmp" and its thumbnail's.
expect_first_photo_saved() {
    local words
    read -r -a words < <(od -An -v -t u2 -N 4 "$work/install/DATA/SAV.DAT")
    [[ ${words[0]} == 2 && ${words[1]} == 1 ]] || fail "SAV.DAT header: ${words[*]}"
    printf '\x0a\x00\\p0001.bmp\x0a\x00\\t0001.bmp' >"$work/record"
    tail -c +5 "$work/install/DATA/SAV.DAT" | cmp -s - "$work/record" ||
        fail "SAV.DAT record: $(tail -c +5 "$work/install/DATA/SAV.DAT" | od -An -c)"
}

# saver_file PHOTO ...: the bytes of SAV.DAT (or PSSn.DAT) of photos pNNNN.bmp,
# written with perl's pack: words little-endian 16-bit, strings a 16-bit
# length and the bytes.
saver_file() {
    perl -e 'my $o = pack "s<s<", 2, scalar @ARGV;
             $o .= pack "s</a*s</a*", sprintf("\\p%04d.bmp", $_), sprintf("\\t%04d.bmp", $_) for @ARGV;
             print $o' "$@"
}
