#!/usr/bin/env bash
# Named sets in the photo editor. With two sets listed (Summer, number 1, and
# Winter, number 2), a photo dragged into the saver view is saved as the set
# Alpha; Summer is deleted; a second photo is added and saved as Beta. Then
# CSEL.DAT lists Winter, Alpha and Beta with their numbers, each new set's
# PSCn.DAT and PSSn.DAT are byte copies of CAL.DAT and SAV.DAT as they were
# when it was saved, Beta did not take the number (and so the files) of a
# listed set, and Winter's files are unchanged.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/editor_lib.sh"

start_xvfb 1024x768
make_install 6
data=$work/install/DATA

# Bytes of the files, written with perl's pack: words are little-endian
# 16-bit, strings a 16-bit length and the bytes.
#   set_list NAME NUMBER ...   CSEL.DAT
#   saver_file PHOTO ...       SAV.DAT or PSSn.DAT of photos pNNNN.bmp (editor_lib.sh)
#   calendar_file YEAR MONTH PHOTO ...   CAL.DAT or PSCn.DAT
set_list() {
    perl -e 'my $o = pack "s<s<", 2, @ARGV / 2;
             while (my ($n, $k) = splice @ARGV, 0, 2) { $o .= pack "s</a*s<", $n, $k }
             print $o' "$@"
}
calendar_file() {
    perl -e 'my $o = pack "s<s<", 2, @ARGV / 3;
             while (my ($y, $m, $p) = splice @ARGV, 0, 3) {
                 $o .= pack "s<s<s</a*s</a*", $y, $m, sprintf("\\t%04d.bmp", $p), sprintf("\\p%04d.bmp", $p)
             }
             print $o' "$@"
}
# sets_on_disk: CSEL.DAT as "NAME NUMBER" lines (nothing for a short file).
sets_on_disk() {
    perl -e 'local $/; my $f = <STDIN>; my (undef, $n) = unpack "s<s<", $f; my $o = 4;
             for (1 .. $n) {
                 my $l = unpack "s<", substr $f, $o, 2;
                 my ($name, $k) = unpack "x2 a$l s<", substr $f, $o;
                 print "$name $k\n"; $o += 4 + $l;
             }' <"$data/CSEL.DAT"
}
set_count() { [[ $(sets_on_disk | wc -l) == "$1" ]]; }

# Two sets before the start, with files of their own.
set_list Summer 1 Winter 2 >"$data/CSEL.DAT"
calendar_file 1997 7 3 >"$data/PSC1.DAT"
saver_file 3 4 >"$data/PSS1.DAT"
calendar_file 1998 1 5 1998 2 6 >"$data/PSC2.DAT"
saver_file 5 >"$data/PSS2.DAT"
mkdir "$work/before"
cp "$data"/PS[CS][12].DAT "$work/before/"

start_tessera /c

# enabled LEFT TOP WIDTH HEIGHT: the label button there has blue text.
enabled() {
    screenshot "$work/shot.png" && (($(pixels "$work/shot.png" "$@" blue) > 20))
}
# crop LEFT TOP WIDTH HEIGHT FILE: the screen's picture of a control.
crop() {
    screenshot "$work/screen.png" &&
        convert "$work/screen.png" -crop "$(($3 / 15))x$(($4 / 15))+$((wx + $1 / 15))+$((wy + $2 / 15))" \
            +repage "$5"
}
# changed LEFT TOP WIDTH HEIGHT BEFORE: the control looks other than BEFORE.
changed() { crop "$1" "$2" "$3" "$4" "$work/now.png" && ! cmp -s "$work/now.png" "$5"; }

# Controls of the editor, in twips within the window; the strip images and
# the cells inside their panels.
strip=(120 180)
matrix=(180 2520)
add_set=(6180 180 690 390)
delete_set=(6960 180 840 390)
set_list_box=(6180 660 1635 1290)
save=(5400 6720 810 390)
# cell_rect I: btnCal(I) in the window.
cell_rect() {
    echo $((matrix[0] + 60 + (${1} % 6) * 1200 + 75)) $((matrix[1] + (${1} < 6 ? 240 : 2160) + 75)) 930 1380
}

# drag_strip_to_cell IMAGE CELL: drags strip image IMAGE onto cell CELL.
drag_strip_to_cell() {
    drag $((strip[0] + 120 + $1 * 960)) $((strip[1] + 60)) 930 1380 $(cell_rect "$2")
}

# save_set NAME: the set list's Save, the name typed into the naming dialog
# (3360 × 1500 twips) and Enter.
save_set() {
    xdotool mousemove $(at "${add_set[@]}") click 1
    wait_until 30 window_at "$tessera_pid" 224 100 || fail "Save did not open the naming dialog for $1"
    local dialog
    read -r _ _ dialog < <(window_at "$tessera_pid" 224 100)
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    xdotool type --delay 20 "$1"
    xdotool key Return
    wait_until 30 no_window_at "$tessera_pid" 224 100 || fail "the naming dialog did not close for $1"
}

read -r panel_x panel_y wx wy < <(open_editor "$tessera_pid")

# Photo 1 into the saver view (it lands in the first empty cell), then the
# set Alpha: the third set, number 3.
drag_strip_to_cell 0 3
wait_until 30 enabled "${save[@]}" || fail "the first drop did not change the arrangement"
save_set Alpha
wait_until 30 set_count 3 || fail "Alpha was not listed in CSEL.DAT: $(sets_on_disk)"
mkdir "$work/alpha"
cp "$data/CAL.DAT" "$data/SAV.DAT" "$work/alpha/"

# Delete Summer: the list box shows Alpha at the top, then Summer and Winter.
# A click on the top row selects Alpha; Down moves the selection to Summer.
enabled "${delete_set[@]}" && fail "Delete is enabled before a set is selected"
xdotool mousemove $((wx + set_list_box[0] / 15 + 30)) $((wy + set_list_box[1] / 15 + 8)) click 1
wait_until 30 enabled "${delete_set[@]}" || fail "selecting a set did not enable Delete"
xdotool key Down
xdotool mousemove $(at "${delete_set[@]}") click 1
wait_until 30 set_count 2 || fail "Delete did not shorten CSEL.DAT: $(sets_on_disk)"

# Photo 2 into the next empty cell (cell 1), then the set Beta.
crop $(cell_rect 1) "$work/cell1.png"
drag_strip_to_cell 1 3
wait_until 30 changed $(cell_rect 1) "$work/cell1.png" || fail "the second drop did not show"
save_set Beta
wait_until 30 set_count 3 || fail "Beta was not listed in CSEL.DAT: $(sets_on_disk)"
mkdir "$work/beta"
cp "$data/CAL.DAT" "$data/SAV.DAT" "$work/beta/"

close_editor_and_panel "$tessera_pid" "$wx" "$wy" "$panel_x" "$panel_y"

# The live files when each set was saved: the calendar empty, the saver
# holding photo 1, then photos 1 and 2.
calendar_file >"$work/empty-calendar"
saver_file 1 >"$work/saver-alpha"
saver_file 1 2 >"$work/saver-beta"
for file in alpha/CAL.DAT beta/CAL.DAT; do
    cmp -s "$work/$file" "$work/empty-calendar" || fail "$file: $(od -An -tx1 "$work/$file")"
done
cmp -s "$work/alpha/SAV.DAT" "$work/saver-alpha" || fail "SAV.DAT at Alpha: $(od -An -c "$work/alpha/SAV.DAT")"
cmp -s "$work/beta/SAV.DAT" "$work/saver-beta" || fail "SAV.DAT at Beta: $(od -An -c "$work/beta/SAV.DAT")"

# CSEL.DAT: Winter 2, Alpha 3, then Beta with a number no other listed set
# has, and nothing after the last record.
mapfile -t sets < <(sets_on_disk)
[[ ${sets[0]} == "Winter 2" && ${sets[1]} == "Alpha 3" && ${sets[2]} == "Beta "* ]] ||
    fail "CSEL.DAT lists: ${sets[*]}"
beta=${sets[2]#Beta }
((beta > 0 && beta != 2 && beta != 3)) || fail "Beta took number $beta"
set_list Winter 2 Alpha 3 Beta "$beta" | cmp -s - "$data/CSEL.DAT" ||
    fail "CSEL.DAT bytes: $(od -An -tx1 "$data/CSEL.DAT")"

# Each new set's files are the live files of its moment; Winter's are as
# they were, and so are Summer's unless Beta reused its number.
for pair in "3 alpha" "$beta beta"; do
    read -r number name <<<"$pair"
    cmp -s "$data/PSC$number.DAT" "$work/$name/CAL.DAT" || fail "PSC$number.DAT is not $name's CAL.DAT"
    cmp -s "$data/PSS$number.DAT" "$work/$name/SAV.DAT" || fail "PSS$number.DAT is not $name's SAV.DAT"
done
for file in PSC2.DAT PSS2.DAT; do
    cmp -s "$data/$file" "$work/before/$file" || fail "Winter's $file was overwritten"
done
if ((beta != 1)); then
    for file in PSC1.DAT PSS1.DAT; do
        cmp -s "$data/$file" "$work/before/$file" || fail "the deleted Summer's $file was changed"
    done
fi
echo "1 passed, 0 failed"
