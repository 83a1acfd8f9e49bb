#!/usr/bin/env bash
# tessera-install on a disk that fills up: it ends with status 1 and one line
# that gives the system's reason and names the file by its place in the target
# (never the hidden folder the run builds in), and leaves nothing behind.
# The small disk is a tmpfs in a mount namespace of the test's own.
source "$(dirname "$0")/lib.sh"

if ! unshare --user --map-root-user --mount true 2>/dev/null; then
    skip "cannot make a mount namespace here (unshare --user --mount)"
fi

disk=$work/disk
mkdir -p "$disk"
# size of the disk, and the folders in which the first failed write can be
for c in "64k DATA" "2m (PHOTOS|TNS)"; do
    read -r size folder <<<"$c"
    status=0
    unshare --user --map-root-user --mount bash -c '
        mount -t tmpfs -o size="$1" tessera-test "$2" || exit 99
        "$3" --demo 40 "$2/inst"; status=$?
        ls -A "$2" >"$4/left"
        exit $status' - "$size" "$disk" "$TESSERA_INSTALL_BIN" "$work" 2>"$work/err" || status=$?
    ((status != 99)) || skip "cannot mount a tmpfs in a mount namespace"
    ((status == 1)) || fail "$size disk: status $status: $(cat "$work/err")"
    [[ $(wc -l <"$work/err") -eq 1 ]] || fail "$size disk: more than one line: $(cat "$work/err")"
    grep -Eq "^tessera-install: cannot write \"$disk/inst/$folder/[^\"]*\": No space left on device\$" \
        "$work/err" || fail "$size disk: unclear message: $(cat "$work/err")"
    [[ ! -s $work/left ]] || fail "$size disk: left behind: $(cat "$work/left")"
    [[ ! -e $TESSERA_WINDIR/pathn1.dat ]] || fail "$size disk: an installation record was written"
done
echo "1 passed, 0 failed"
