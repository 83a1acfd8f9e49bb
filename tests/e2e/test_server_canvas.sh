#!/usr/bin/env bash
# Drawing by the X server, read back from it, on a server that takes
# pictures from shared memory (MIT-SHM) and on one without the extension (as
# a display over the network is):
# - the canvas's own tests (tests/platform/server_canvas_test.cpp): every way
#   of drawing shows what QPainter draws, through either transfer;
# - the real floating saver shows the same photo, pixel for pixel, on both.
source "$(dirname "$0")/lib.sh"
platform_tests=${TESSERA_PLATFORM_TEST:-$(dirname "$TESSERA_BIN")/tests/test_platform}
[[ -x $platform_tests ]] || fail "no platform test program at $platform_tests"
make_install 4
write_settings PhotoSeconds=3600 DisplayMode=1 FloatSpeed=40
box=$(photo_size 1024 768)

for shm in yes no; do
    if [[ $shm == yes ]]; then start_xvfb 1024x768; else start_xvfb 1024x768 -extension MIT-SHM; fi
    offered=no
    [[ $(xdpyinfo -queryExtensions) =~ $'\n'\ *MIT-SHM\  ]] && offered=yes
    [[ $offered == "$shm" ]] || fail "the server meant to have MIT-SHM $shm has it: $offered"
    status=0
    TESSERA_X_SHM=$shm "$platform_tests" --gtest_filter='ServerCanvasTest.*' \
        >"$work/canvas-$shm.out" 2>&1 || status=$?
    ((status == 0)) || fail "the canvas's tests with MIT-SHM $shm: $(tail -30 "$work/canvas-$shm.out")"
    grep -q '\[  SKIPPED \]' "$work/canvas-$shm.out" &&
        fail "the canvas's tests skipped on a server: $(grep -A1 SKIPPED "$work/canvas-$shm.out")"

    xdotool mousemove 500 400
    start_tessera /s
    wait_window "$tessera_pid" >/dev/null
    # The photo shown at two places: it floats, drawn by the server.
    shown() { screenshot "$work/a.png" && [[ $(photo_box "$work/a.png") == $box+* ]]; }
    wait_until 60 shown || fail "no photo with MIT-SHM $shm: $(photo_box "$work/a.png")"
    first=$(photo_box "$work/a.png")
    moved() { screenshot "$work/b.png" && local b=$(photo_box "$work/b.png") &&
              [[ $b == $box+* && $b != "$first" ]]; }
    wait_until 60 moved || fail "the photo stays at $first with MIT-SHM $shm"
    convert "$work/b.png" -crop "$(photo_box "$work/b.png")" +repage "$work/photo-$shm.png"
    running "$tessera_pid" || fail "the saver ended: $(cat "$work/tessera.err")"
    stop_program "$tessera_pid"
done
differ=$(compare -metric AE "$work/photo-yes.png" "$work/photo-no.png" null: 2>&1 || true)
[[ $differ == 0 ]] || fail "the photo differs in $differ pixels without shared memory"
echo "1 passed, 0 failed"
