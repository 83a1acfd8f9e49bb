#!/usr/bin/env bash
# The calendar mode of the saver shows the month of the date the test gives
# the process (through libfaketime), with today's number in red. Mouse
# movement and a letter leave it on the screen; Enter ends the program. The
# window is fitted to the screen (1024 x 768: 1.6 times the design, 1920 x
# 1080: 2.25 times), or keeps the design's size with scale=classic, and its
# cells and buttons are where it draws them.
source "$(dirname "$0")/lib.sh"

libfaketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1 || true)
[[ -n $libfaketime ]] || fail "libfaketime is missing (Debian package faketime)"

make_install 4
write_settings PhotoSeconds=10 DisplayMode=2
# pixels PNG RECT COLOUR: pixels of exactly that colour in the rectangle.
pixels() {
    convert "$1" -crop "$2" +repage -alpha off -transparent "$3" -alpha extract -negate \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# run_calendar WIDTH HEIGHT SETTING: the whole run on a screen of that size
# with that scale setting ("" for none: fit).
run_calendar() {
    local sw=$1 sh=$2 scale
    start_xvfb "${sw}x${sh}"
    write_scale_setting "$3"
    if [[ $3 == classic ]]; then scale=1; else scale=$(saver_scale "$sw" "$sh"); fi
    # A number's pixels grow with the square of the scale.
    local min_pixels
    min_pixels=$(awk -v s="$scale" 'BEGIN { printf "%d", (s * s < 1 ? 1 : s * s) }')
    # 10 February 2024 at noon, running on from there; the monotonic clock of
    # Qt's timers stays the real one. The library is preloaded into the program
    # itself (the faketime command would run it as a child, under another pid).
    # Under AddressSanitizer the allocator's periodic release to the system reads
    # the clock from inside malloc, where libfaketime's first call deadlocks; the
    # release is switched off.
    xdotool mousemove 20 20
    TZ=UTC LD_PRELOAD=$libfaketime FAKETIME="@2024-02-10 12:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0:allocator_release_to_os_interval_ms=-1" \
        "$TESSERA_BIN" /s >"$work/tessera.out" 2>"$work/tessera.err" &
    tessera_pid=$!
    pids+=($tessera_pid)

    # The calendar is the window of the process of the design's 639 × 479 at the
    # scale (the backdrop covers the screen), in the middle of the screen.
    local ww wh
    ww=$(scaled 9585 "$scale") wh=$(scaled 7185 "$scale")
    wait_until 60 window_at "$tessera_pid" "$ww" "$wh" || fail "no calendar window of $ww x $wh"
    read -r wx wy _ < <(window_at "$tessera_pid" "$ww" "$wh")
    centred "$wx" "$wy" "$ww" "$wh" || fail "calendar not centred: $wx,$wy"

    # twips_rect LEFT TOP WIDTH HEIGHT: the screen rectangle "WxH+X+Y" of a
    # control, its edges rounded at the scale.
    twips_rect() {
        local x y
        x=$(scaled "$1" "$scale") y=$(scaled "$2" "$scale")
        echo "$(($(scaled $(($1 + $3)) "$scale") - x))x$(($(scaled $(($2 + $4)) "$scale") - y))+$((wx + x))+$((wy + y))"
    }
    cell_rect() {
        twips_rect $((4680 + 660 * ($1 % 7))) $((1680 + 600 * ($1 / 7))) 675 615
    }
    grid_rect=$(twips_rect 4680 1680 4635 3615)

    # Qt's timers run under the fake clock: the photo's opening effect, which
    # starts from black, runs to its end (the demo photos hold no black).
    photo_rect=$(twips_rect 240 180 4230 6330)
    photo_complete() {
        screenshot "$work/shot.png" && (($(pixels "$work/shot.png" "$photo_rect" black) == 0))
    }
    wait_until 60 photo_complete || fail "the photo's opening effect did not end"

    # The month's day numbers are drawn: 1 February 2024 is a Thursday (cell 4),
    # the 29th is in cell 32 and cell 33 is empty.
    grid_drawn() {
        screenshot "$work/shot.png" && (($(pixels "$work/shot.png" "$(cell_rect 32)" blue) > 20 * min_pixels))
    }
    wait_until 60 grid_drawn || fail "the day grid did not appear"
    for k in 4 12 32; do
        (($(pixels "$work/shot.png" "$(cell_rect "$k")" blue) > 20 * min_pixels)) || fail "cell $k shows no number"
    done
    for k in 0 3 33 41; do
        (($(pixels "$work/shot.png" "$(cell_rect "$k")" blue) == 0)) || fail "cell $k is not empty"
    done

    # Today, the 10th, is cell 13: the only red number.
    red_today=$(pixels "$work/shot.png" "$(cell_rect 13)" red)
    ((red_today > 20 * min_pixels)) || fail "today's number is not red ($red_today red pixels)"
    (($(pixels "$work/shot.png" "$grid_rect" red) == red_today)) || fail "red outside today's cell"

    # The title reads "February 2024": of the titles of the months of 2024, of
    # February in the years beside it and of the real month, its rendering in the
    # window's font matches the drawn title best.
    title_rect=$(twips_rect 4680 840 4635 435)
    convert "$work/shot.png" -crop "$title_rect" +repage -channel B -separate +channel -trim +repage \
        "$work/title.png"
    title_size=$(convert "$work/title.png" -format '%wx%h' info:)
    similarity() {
        convert -background black -fill white -font Liberation-Sans-Bold -pointsize "$(awk -v s="$scale" 'BEGIN { print 20 * s }')" label:"$1" \
            -trim +repage -resize "$title_size!" "$work/candidate.png"
        compare -metric NCC "$work/title.png" "$work/candidate.png" null: 2>&1 || true
    }
    best="" best_score=-1
    titles=("February 2023" "February 2025" "$(LC_ALL=C date +'%B %Y')")
    for month in January February March April May June July August September October November \
        December; do
        titles+=("$month 2024")
    done
    for title in "${titles[@]}"; do
        score=$(similarity "$title")
        if awk -v s="$score" -v b="$best_score" 'BEGIN { exit !(s > b) }'; then
            best=$title best_score=$score
        fi
    done
    [[ $best == "February 2024" ]] || fail "the title reads like \"$best\" ($best_score)"

    # Mouse movement over the window and a letter leave the calendar up. The
    # click on "Next Month" that follows them shows that they were handled: March
    # 2024 has no red number and its 31st in cell 35.
    xdotool mousemove $((wx + 300)) $((wy + 20)) mousemove $((wx + 305)) $((wy + 25))
    xdotool key a shift space
    xdotool mousemove $((wx + $(scaled $((6480 + 1755 / 2)) "$scale"))) \
        $((wy + $(scaled $((6600 + 435 / 2)) "$scale"))) click 1
    march_shown() {
        screenshot "$work/shot.png" &&
            (($(pixels "$work/shot.png" "$(cell_rect 35)" blue) > 20 * min_pixels)) &&
            (($(pixels "$work/shot.png" "$grid_rect" red) == 0))
    }
    wait_until 60 march_shown || fail "Next Month did not show March 2024"
    running "$tessera_pid" || fail "mouse movement or a key ended the calendar"

    # Enter ends the program with exit status 0.
    xdotool key Return
    wait_until 30 ended "$tessera_pid" || fail "Enter did not end the calendar"
    status=$(exit_status "$tessera_pid")
    [[ $status == 0 ]] || fail "exit status $status"
    [[ -z ${TESSERA_SCREENSHOTS:-} ]] || cp "$work/shot.png" "$TESSERA_SCREENSHOTS/calendar-$sw.png"
}

run_calendar 1024 768 ""
run_calendar 1920 1080 ""
# Classic: the design's pixels, centred on the 1024 x 768 screen.
run_calendar 1024 768 classic
[[ $wx -ge 192 && $wx -le 193 && $wy -ge 144 && $wy -le 145 ]] || fail "classic calendar at $wx,$wy"
echo "1 passed, 0 failed"
