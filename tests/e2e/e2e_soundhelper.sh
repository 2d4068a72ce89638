#!/usr/bin/env bash
# The sound helper alone, without X: when its input ends, as it does when the
# game dies without ending it, the helper must end with status 0 and no core.
#
# Qt 6.4's audio teardown, should the helper run it, crashes now and then
# while libpulse's thread is still busy (a few runs in a hundred). So the
# check is statistical: RUNS runs (default 240), shared among WORKERS (default
# 3) that run side by side, each with a sound server of its own on a null sink.
# Each run asks for the applause (3.2 s) and closes the helper's input at a
# random moment from 0.1 s to 4.5 s later: during the sound or after it.
#
#   bash tests/e2e/e2e_soundhelper.sh path/to/vardel-images
#   RUNS=N WORKERS=N bash tests/e2e/e2e_soundhelper.sh ...
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup soundhelper "$@"
RUNS=${RUNS:-240}
WORKERS=${WORKERS:-3}
[[ $RUNS =~ ^[1-9][0-9]*$ && $WORKERS =~ ^[1-9][0-9]*$ ]] || fail "RUNS and WORKERS are positive numbers"
HELPER=$(dirname "$PROGRAM")/vardel-sound
[[ -x $HELPER ]] || fail "the sound helper lies beside the program ($HELPER)"
unset DISPLAY

# Cores of a crashed run land in its working directory.
ulimit -c unlimited

random_delay() { awk -v r="$RANDOM" 'BEGIN { printf "%.2f", 0.1 + r / 32767 * 4.4 }'; }

# worker N RUNS: its own sound server and game directory; one line per run
# ("run STATUS DELAY") in WORK/worker-N/runs.txt.
worker() {
    local runs=$2 r delay rc
    start_worker "$1"
    for ((r = 1; r <= runs; r++)); do
        delay=$(random_delay)
        # The input ends when the writer does, as when the game dies.
        (cd "$GAME_DIR" && { printf 'sounds/applause.wav\0'; sleep "$delay"; } |
            timeout -s KILL 20 "$HELPER" 2>"$WORK/helper.err"
            exit "${PIPESTATUS[1]}")
        rc=$?
        if compgen -G "$GAME_DIR/core*" >/dev/null; then
            rc="$rc+core"
            rm -f "$GAME_DIR"/core*
        fi
        [[ $rc == 0 ]] || cp "$WORK/helper.err" "$WORK/helper-$r.err"
        echo "$r $rc $delay" >>"$WORK/runs.txt"
    done
}

run_workers "$RUNS" "$WORKERS" worker
note "$RUNS runs; $STREAMS streams opened on the servers"
((STREAMS >= RUNS / 2)) || fail "most runs play the applause ($STREAMS streams for $RUNS runs)"
ok "the runs play the applause ($STREAMS streams for $RUNS runs)"

check_runs "every end of input gives status 0 and no core"
ok "$RUNS ends of input, during or after the applause: every one status 0, no core"
