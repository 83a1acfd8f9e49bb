#!/usr/bin/env bash
# The setup panel on a Wayland desktop (a headless sway, which places every
# window itself): the panel and the editor that it opens show at their
# designed sizes in the middle of the output, and the editor over the panel;
# the editor's question and notice on Save show in the middle too and take
# Enter; a click on Floating and Enter write the settings file and end the
# program.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
start_sway 1280x800
make_install 4
give_to_user "$work"
settings=$TESSERA_PROGDIR/MODEN1.DAT
# Centred, 10 s, clicks off, transitions on, speed 5, tiles, no acceleration,
# backgrounds on, tile 4.
write_settings PhotoSeconds=10 Transitions=1 BackgroundsOn=1
give_to_user "$settings"

# window_rect TITLE: "X Y WIDTH HEIGHT" of the shown window of that title.
window_rect() { sway_windows | awk -v t="$1" '{ n = $7; for (i = 8; i <= NF; ++i) n = n " " $i }
    n == t { print $1, $2, $3, $4; found = 1 } END { exit !found }'; }
# centred_window TITLE WIDTH HEIGHT: it shows, of that size, in the output's middle.
centred_window() {
    local rect
    rect=$(window_rect "$1") || return 1
    read -r x y w h <<<"$rect"
    ((w == $2 && h == $3)) || return 1
    ((2 * x - (1280 - w) <= 1 && (1280 - w) - 2 * x <= 1)) || return 1
    ((2 * y - (800 - h) <= 1 && (800 - h) - 2 * y <= 1))
}
# click_in TITLE X Y: a click at a point inside that window.
click_in() {
    local rect
    rect=$(window_rect "$1") || fail "no window $1 to click in: $(sway_windows)"
    read -r x y w h <<<"$rect"
    wl_pointer to $((x + $2)) $((y + $3)) sleep 100 click
}

panel="Tessera Screen Saver 1.6"
start_user_tessera /c
wait_until 60 centred_window "$panel" 396 279 ||
    fail "the panel is not a 396 x 279 window in the middle of the output: $(sway_windows)"
[[ -n ${TESSERA_SCREENSHOTS:-} ]] && wl_shot "$TESSERA_SCREENSHOTS/wayland-panel.png"

# Edit Photos: the editor over the panel, in the middle too; Enter returns.
panel_windows=$(sway_windows | wc -l)
click_in "$panel" 238 224
editor_shown() { (($(sway_windows | wc -l) > panel_windows)) && has_sway_window '^[0-9]+ [0-9]+ 533 483 '; }
wait_until 60 editor_shown || fail "Edit Photos opened no 533 x 483 window: $(sway_windows)"
read -r ex ey _ <<<"$(sway_windows | awk '$3 == 533 && $4 == 483')"
((2 * ex - (1280 - 533) <= 1 && (1280 - 533) - 2 * ex <= 1 && 2 * ey - (800 - 483) <= 1 &&
    (800 - 483) - 2 * ey <= 1)) || fail "the editor is not in the middle of the output: $(sway_windows)"
# With the keyboard alone (as on X): the first strip photo picked up and
# dropped on the last cell, then Save. The question and then the notice
# (359 x 85) show over the editor, in the middle of the output too; Enter
# answers each, and SAV.DAT holds the photo.
wl_keys Tab space shift+Tab shift+Tab shift+Tab shift+Tab space Tab Tab Tab Tab space
dialog_shown() {
    local x y
    read -r x y _ < <(sway_windows | awk '$3 == 359 && $4 == 85') || return 1
    ((2 * x - (1280 - 359) <= 1 && (1280 - 359) - 2 * x <= 1 && 2 * y - (800 - 85) <= 1 &&
        (800 - 85) - 2 * y <= 1))
}
wait_until 30 dialog_shown || fail "Save asked no question in the middle of the output: $(sway_windows)"
wl_keys Return
wait_until 30 test -s "$work/install/DATA/SAV.DAT" || fail "SAV.DAT was not written"
wait_until 30 dialog_shown || fail "no success notice in the middle of the output: $(sway_windows)"
wl_keys Return
dialog_closed() { ! dialog_shown; }
wait_until 30 dialog_closed || fail "the notice did not close"
source "$(dirname "$0")/editor_lib.sh"
expect_first_photo_saved
wl_keys Return
editor_closed() { no_sway_window '^[0-9]+ [0-9]+ 533 483 '; }
wait_until 30 editor_closed || fail "Enter did not close the editor"
running "$tessera_pid" || fail "closing the editor ended the program"

# Floating and Enter: the file holds the floating mode and the rest as it was.
click_in "$panel" 82 51
wl_keys Return
wait_until 30 ended "$tessera_pid" || fail "Enter did not end the panel"
[[ $(exit_status "$tessera_pid") == 0 ]] || fail "the panel did not end with status 0"
expected=$(perl -e 'print unpack("H*", pack("s<*", 1, 10, 0, 1, 1, 5, 0, 0, 1, 4))')
[[ $(xxd -p "$settings") == "$expected" ]] ||
    fail "MODEN1.DAT does not hold the floating mode and the other settings: $(xxd -p "$settings")"
echo "1 passed, 0 failed"
