#!/usr/bin/env bash
# The photo editor from the setup panel: a strip thumbnail dragged onto an
# empty cell of the saver view and saved (answering OK to the question and to
# the notice) is the one entry of SAV.DAT once the editor has returned and
# the panel has been cancelled.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/editor_lib.sh"

start_xvfb 1024x768
make_install 6
start_tessera /c

# The panel's Edit Photos opens the editor, centred on the screen.
read -r panel_x panel_y wx wy < <(open_editor "$tessera_pid")
centred "$wx" "$wy" 533 483 || fail "editor not centred: $wx,$wy"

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
drag $((120 + 120)) $((180 + 60)) 930 1380 $((180 + 60 + 3 * 1200 + 75)) $((2520 + 240 + 75)) 930 1380
wait_until 30 save_enabled || fail "the drop did not change the arrangement"

# Save: the question (5385 × 1275 twips) answered with Enter, then the notice.
xdotool mousemove $(at "${save_button[@]}") click 1
wait_until 30 window_at "$tessera_pid" 359 85 || fail "no save question"
xdotool key Return
wait_until 30 test -s "$work/install/DATA/SAV.DAT" || fail "SAV.DAT was not written"
wait_until 30 window_at "$tessera_pid" 359 85 || fail "no success notice"
xdotool key Return
wait_until 30 no_window_at "$tessera_pid" 359 85 || fail "the notice did not close"

close_editor_and_panel "$tessera_pid" "$wx" "$wy" "$panel_x" "$panel_y"

expect_first_photo_saved
echo "1 passed, 0 failed"
