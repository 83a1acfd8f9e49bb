#!/usr/bin/env bash
# The photo editor with the keyboard alone: from the setup panel Shift+Tab
# reaches Edit Photos and Space opens the editor; there Tab reaches the first
# strip photo, Space picks it up, Shift+Tab goes back round to the last cell
# and Space drops the photo there (it goes to the first empty cell, as a
# dragged one does); Tab reaches Save, Space asks, Enter answers the question
# and the notice; Enter is Return, and Enter in the panel OK. SAV.DAT then
# holds the one photo.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/editor_lib.sh"
start_xvfb 1024x768
make_install 4
write_settings
start_tessera /c
keys() { xdotool key --delay 30 "$@"; }

wait_until 60 window_at "$tessera_pid" 396 279 || fail "no setup panel"
read -r _ _ panel < <(window_at "$tessera_pid" 396 279)
xdotool windowfocus --sync "$panel"
# From the window back past OK and Cancel to Edit Photos.
keys shift+Tab shift+Tab shift+Tab space
wait_until 60 window_at "$tessera_pid" 533 483 || fail "Space on Edit Photos did not open the editor"
read -r _ _ editor < <(window_at "$tessera_pid" 533 483)
xdotool windowfocus --sync "$editor"
# The first strip photo; back past Return and the spin button's two arrows
# (Save and Clear are off) to the last cell, where the photo is dropped.
keys Tab space
keys shift+Tab shift+Tab shift+Tab shift+Tab space
# On past the two arrows to Clear and Save, which the drop switched on.
keys Tab Tab Tab Tab space
wait_until 30 window_at "$tessera_pid" 359 85 || fail "Space on Save asked nothing"
keys Return
wait_until 30 test -s "$work/install/DATA/SAV.DAT" || fail "SAV.DAT was not written"
notice() { window_at "$tessera_pid" 359 85; }
wait_until 30 notice || fail "no success notice"
keys Return
wait_until 30 no_window_at "$tessera_pid" 359 85 || fail "the notice did not close"
xdotool windowfocus --sync "$editor"
keys Return
wait_until 30 no_window_at "$tessera_pid" 533 483 || fail "Enter did not close the editor"
xdotool windowfocus --sync "$panel"
keys Return
wait_until 30 ended "$tessera_pid" || fail "Enter did not end the panel"

expect_first_photo_saved
echo "1 passed, 0 failed"
