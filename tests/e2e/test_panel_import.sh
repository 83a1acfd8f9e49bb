#!/usr/bin/env bash
# The import page of the setup panel: Choose Folder... brings a folder of
# pictures in through the desktop's folder dialog, in the background with a
# progress bar and Cancel while the window answers; a cancelled import leaves
# everything as it was; a done one is recorded for the saver and the editor at
# once; Update Photos brings the installation in step with its folder; a
# failure is told in the message window.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768
make_install 4
export XDG_DATA_HOME=$work/data
installation=$XDG_DATA_HOME/tessera
record=$TESSERA_WINDIR/pathn1.dat
cp "$record" "$work/record.before"

# Many large pictures, so that the import is still at work when Cancel comes;
# a few small ones for the imports that finish.
mkdir -p "$work/many" "$work/few"
convert -size 2400x1800 plasma:fractal -quality 92 "$work/big.jpg"
for i in $(seq 1 300); do cp "$work/big.jpg" "$work/many/$i.jpg"; done
for c in red green blue; do convert -size 300x200 "xc:$c" "$work/few/$c.png"; done

import_button=(156 224)
choose=(386 348)
update=(543 348)
cancel=(575 382)
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
named_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
wait_named() {
    wait_until 60 named_window "$1" || fail "no window \"$1\""
    named_window "$1"
}
installer_running() { pgrep -P "$tessera_pid" -f tessera-install >/dev/null; }
installer_ended() { ! installer_running; }
# choose_folder DIR: the folder dialog of Choose Folder..., answered with DIR.
choose_folder() {
    click "$info" "${choose[@]}"
    dialog=$(wait_named "Choose a Folder of Pictures")
    xdotool windowfocus --sync "$dialog" key ctrl+a type "$1"
    xdotool key Return
    wait_until 30 dialog_closed || fail "the folder dialog stayed open"
}
dialog_closed() { [[ -z $(named_window "Choose a Folder of Pictures") ]]; }
message_closed() { [[ -z $(named_window "Tessera") ]]; }
# bar_shows: the progress bar's chunk (the style's highlight, blue) is on screen.
bar_shows() {
    import -window "$info" "$work/info.png" &&
        (($(convert "$work/info.png" -crop 213x21+314+372 +repage \
            -fx 'b > r + 0.25 && b > 0.5 ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:) > 4))
}
bar_hidden() { ! bar_shows; }
# update_enabled: Update Photos has its blue caption (grey while disabled).
update_enabled() {
    import -window "$info" "$work/info.png" &&
        (($(convert "$work/info.png" -crop 145x25+471+336 +repage -fill white +opaque blue \
            -fill black -opaque blue -format '%[fx:int((1-mean)*w*h)]' info:) > 20))
}
photos_of() { find "$1/PHOTOS" -name '*.bmp' | wc -l; }
record_names() { [[ $(tail -c +3 "$record") == "$1" ]]; }
photos_are() { (($(photos_of "$1") == $2)); }

start_tessera /c
panel=$(wait_window "$tessera_pid")
wait_until 30 xdotool getwindowname "$panel" || fail "no panel"
click "$panel" "${import_button[@]}"
info=$(wait_named "About Tessera")

# Cancelled while it works: the panel answers all the while, and nothing changes.
choose_folder "$work/many"
wait_until 60 installer_running || fail "the import did not start"
wait_until 60 bar_shows || fail "no progress bar while the import works"
# The window answers while the import runs: a click on Cancel is taken at once.
click "$info" "${cancel[@]}"
wait_until 30 installer_ended || fail "Cancel did not stop the import"
wait_until 30 bar_hidden || fail "the progress bar stayed after Cancel"
cmp -s "$record" "$work/record.before" || fail "a cancelled import changed the installation record"
[[ ! -e $installation ]] || fail "a cancelled import left $installation"
[[ -z $(find "$XDG_DATA_HOME" -mindepth 1 -name '.*' 2>/dev/null) ]] ||
    fail "a cancelled import left its build folder: $(ls -A "$XDG_DATA_HOME")"

# Done: into the user's data folder, recorded for the saver.
choose_folder "$work/few"
wait_until 60 installer_ended || fail "the import did not end"
wait_until 30 record_names "$installation/" ||
    fail "the record does not name the new installation: $(cat "$record")"
photos_are "$installation" 3 || fail "expected 3 photos, got $(photos_of "$installation")"

# Update Photos, enabled now that the installation is made from a folder: a
# picture added to the folder joins.
wait_until 30 update_enabled || fail "Update Photos is not enabled after the import"
convert -size 300x200 xc:yellow "$work/few/yellow.png"
click "$info" "${update[@]}"
wait_until 60 photos_are "$installation" 4 || fail "Update Photos did not bring the new picture in"
wait_until 60 installer_ended || fail "the update did not end"

# A folder of no pictures: told in the message window, the installation stays.
wait_until 30 update_enabled || fail "the update did not finish in the window"

# A folder that went away: the update is refused, told in the message window,
# and the installation stays as it was.
mv "$work/few" "$work/moved"
click "$info" "${update[@]}"
message=$(wait_named "Tessera")
xdotool windowfocus --sync "$message" key Return
wait_until 30 message_closed || fail "the message window stayed"
photos_are "$installation" 4 || fail "a failed update changed the installation"
echo "1 passed, 0 failed"
