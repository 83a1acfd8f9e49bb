#!/usr/bin/env bash
# The photo editor left open while the installation is updated from a
# terminal. The saver arrangement on disk shows photos 2 and 5; in the editor,
# not saved yet, photo 4 joins them. The picture of photo 2 then leaves the
# folders and tessera-install --update runs: the editor takes the update up at
# once, says in the message window that a photo's place was taken out, shows
# photos 5 and 4 where 2, 5 and 4 were, and its Save writes those two and not
# the photo that is gone.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/editor_lib.sh"

start_xvfb 1024x768
# Photos 1 to 6, one colour each, from a folder of pictures.
colours=(red lime blue yellow magenta cyan)
mkdir -p "$work/pictures"
for i in "${!colours[@]}"; do convert -size 300x200 "xc:${colours[i]}" "PNG24:$work/pictures/$i.png"; done
"$TESSERA_INSTALL_BIN" --photos "$work/pictures" "$work/install" >/dev/null 2>&1 ||
    fail "tessera-install --photos failed"
saver_file 2 5 >"$work/install/DATA/SAV.DAT"

save=(5400 6720 810 390)
enabled() { screenshot "$work/shot.png" && (($(pixels "$work/shot.png" "$@" blue) > 20)); }
# cell_rect I: btnCal(I) in the window.
cell_rect() { echo $((240 + $1 % 6 * 1200 + 75)) $((2520 + 240 + 75)) 930 1380; }
# cell_shows I COLOUR: the middle of cell I has that colour (a name of colours).
cell_shows() {
    local x y
    read -r x y < <(at $(cell_rect "$1"))
    screenshot "$work/shot.png" &&
        [[ $(convert "$work/shot.png" -crop "1x1+$x+$y" +repage -alpha off \
            -fuzz 10% -fill white -opaque "$2" -fill black +opaque white -format '%[fx:int(r)]' info:) == 1 ]]
}
message_window() { xdotool search --onlyvisible --name '^Tessera$' 2>/dev/null | head -n 1; }
no_message_window() { [[ -z $(message_window) ]]; }

start_tessera /c
read -r panel_x panel_y wx wy < <(open_editor "$tessera_pid")
wait_until 30 cell_shows 0 lime || fail "the saver view does not show photo 2 first"
# Photo 4, the strip's fourth, into the first empty cell.
drag $((240 + 3 * 960)) 240 930 1380 $(cell_rect 2)
wait_until 30 cell_shows 2 yellow || fail "the drop did not show photo 4 in cell 2"

rm "$work/pictures/1.png"
"$TESSERA_INSTALL_BIN" --update "$work/install" >"$work/update.out" 2>&1 ||
    fail "the update failed: $(cat "$work/update.out")"
wait_until 60 message_window || fail "the editor did not tell of the update"
xdotool windowfocus --sync "$(message_window)" key Return
wait_until 30 no_message_window || fail "the message window stayed"
wait_until 30 cell_shows 0 magenta || fail "cell 0 does not show photo 5 after the update"
cell_shows 1 yellow || fail "cell 1 does not show photo 4 after the update"
cell_shows 2 yellow && fail "cell 2 still shows photo 4"

xdotool mousemove $(at "${save[@]}") click 1
wait_until 30 window_at "$tessera_pid" 359 85 || fail "no save question"
xdotool key Return
wait_until 30 window_at "$tessera_pid" 359 85 || fail "no success notice"
xdotool key Return
wait_until 30 no_window_at "$tessera_pid" 359 85 || fail "the notice did not close"
saver_file 5 4 >"$work/expected"
cmp -s "$work/install/DATA/SAV.DAT" "$work/expected" ||
    fail "SAV.DAT: $(od -An -c "$work/install/DATA/SAV.DAT")"

close_editor_and_panel "$tessera_pid" "$wx" "$wy" "$panel_x" "$panel_y"
echo "1 passed, 0 failed"
