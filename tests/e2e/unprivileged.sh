# Shared by the tests that need an ordinary user (after lib.sh): as root they
# run their programs as an unprivileged user of their own, created for the
# run and removed after it; as any other user, as that user.

# use_unprivileged_user NAME: sets user_id and user_group; exits 77 (skipped)
# when root cannot create the user or the user cannot run the build.
use_unprivileged_user() {
    created_user=""
    if ((EUID != 0)); then
        user_id=$(id -u) user_group=$(id -g)
        return
    fi
    local name=$1
    if ! id -u "$name" >/dev/null 2>&1; then
        if ! useradd --system --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin "$name" >/dev/null 2>&1 &&
            ! id -u "$name" >/dev/null 2>&1; then
            skip "running as root and cannot create the unprivileged user $name"
        fi
        created_user=$name
    fi
    user_id=$(id -u "$name") user_group=$(id -g "$name")
    cleanup_steps+=(remove_unprivileged_user)
    if ! run_as_user test -x "$TESSERA_BIN"; then
        skip "the user $name cannot reach $TESSERA_BIN (a folder on the way is private)"
    fi
}

# run_as_user COMMAND...: runs COMMAND as that user, in this environment.
run_as_user() {
    if ((EUID == 0)); then
        setpriv --reuid="$user_id" --regid="$user_group" --clear-groups -- "$@"
    else
        "$@"
    fi
}

# start_as_user OUT ERR COMMAND...: runs COMMAND as the user in the
# background, its output in OUT and ERR (which may be the same file);
# $started_pid is the program's own pid (a shell function in the background
# would be a shell of its own, whose end leaves the program running), which
# the clean-up ends.
start_as_user() {
    local out=$1 err=$2
    shift 2
    ((EUID != 0)) || set -- setpriv --reuid="$user_id" --regid="$user_group" --clear-groups -- "$@"
    if [[ $err == "$out" ]]; then
        "$@" >"$out" 2>&1 &
    else
        "$@" >"$out" 2>>"$err" &
    fi
    started_pid=$!
    pids+=($started_pid)
}

# give_to_user PATH...: the user owns these files.
give_to_user() { ((EUID != 0)) || chown -R "$user_id:$user_group" "$@"; }

# open_to_user: the user reads the test's folders and has a runtime folder and
# a temporary folder of its own, and the virtual screen lets it in.
open_to_user() {
    chmod 755 "$work"
    chmod -R a+rX "$work"
    export XDG_RUNTIME_DIR=$work/run-user TMPDIR=$work/tmp-user
    mkdir -p "$XDG_RUNTIME_DIR" "$TMPDIR"
    chmod 700 "$XDG_RUNTIME_DIR" "$TMPDIR"
    give_to_user "$XDG_RUNTIME_DIR" "$TMPDIR"
    if [[ -n ${DISPLAY:-} ]] && ((EUID == 0)) && command -v xhost >/dev/null; then
        xhost "+si:localuser:$(id -nu "$user_id")" >/dev/null 2>&1 || true
    fi
}

# The user made for the test goes once its programs have ended; one that
# another run of the test still uses stays (userdel refuses), for that run.
remove_unprivileged_user() {
    [[ -z $created_user ]] || userdel "$created_user" >/dev/null 2>&1 || true
}
