#!/usr/bin/env bash
# swayidle starts the saver on an idle seat, with the lines the README gives
# (a 2 s timeout for 300 s): the saver alone, which a key ends; and the saver
# with a locker after it, which still comes while the saver runs (the saver
# inhibits nothing), and whose resume command ends the saver cleanly when the
# user is back, even by a key that the saver itself lets pass.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
command -v swayidle >/dev/null || skip "swayidle is not installed"
start_sway 1280x800
make_install 4
give_to_user "$work"
write_settings
# swayidle finds tessera on the PATH, by the name the lines use.
mkdir -p "$work/bin"
ln -s "$TESSERA_BIN" "$work/bin/tessera"
chmod -R a+rX "$work/bin"

saver_pids() { own_pgrep -u "$user_id" -f -x "tessera /s"; }
saver_gone() { [[ -z $(saver_pids) ]]; }
# A saver that swayidle started: its pid in $saver. (Two seconds after the
# key that ends it the seat is idle again, and swayidle starts another: the
# test follows the one it saw.)
saver_started() { saver=$(saver_pids | head -n 1) && [[ -n $saver ]]; }
photo_shown() { wl_shot "$work/shot.png" && (($(coloured_pixels "$work/shot.png") > 50000)); }

# start_swayidle ARGS...: swayidle as the user, its output in swayidle.log.
start_swayidle() {
    start_as_user /dev/null "$work/swayidle.log" env PATH="$work/bin:$PATH" swayidle "$@"
    swayidle_pid=$started_pid
}
# stop_swayidle: swayidle and the savers it started end.
stop_swayidle() {
    kill "$swayidle_pid"
    wait "$swayidle_pid" 2>/dev/null || true
    local saver
    for saver in $(saver_pids); do kill "$saver" 2>/dev/null || true; done
    wait_until 30 saver_gone || fail "a saver that swayidle started runs on after it: $(saver_pids)"
}

# The saver alone: nothing before the timeout, the saver after it, a key ends it.
start_swayidle -w timeout 2 'tessera /s'
started=$SECONDS
wait_until 30 saver_started || fail "swayidle did not start the saver: $(cat "$work/swayidle.log")"
((SECONDS - started >= 1)) || fail "the saver started before the seat was idle"
wait_until 30 photo_shown || fail "the saver shows no photo"
wl_keys a
wait_until 30 ended "$saver" || fail "a key did not end the saver that swayidle started"
stop_swayidle

# With the locker after it (here a file that the locker's timeout writes).
start_swayidle -w timeout 2 'tessera /s &' resume 'pkill -f -x "tessera /s"' \
    timeout 4 "touch $work/locked"
wait_until 30 saver_started || fail "swayidle did not start the saver before the locker"
wait_until 30 photo_shown || fail "the saver shows no photo before the locker"
wait_until 30 test -e "$work/locked" || fail "the locker did not come while the saver ran"
running "$saver" || fail "the saver ended when the locker came"
# Shift produces no character: only swayidle's resume command ends the saver.
wl_keys Shift_L
wait_until 30 ended "$saver" || fail "swayidle's resume command did not end the saver"
stop_swayidle
if grep -E 'ERROR|Sanitizer|runtime error' "$work/swayidle.log"; then
    fail "the saver did not end cleanly"
fi
echo "1 passed, 0 failed"
