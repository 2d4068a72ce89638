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
    local n=$1 runs=$2 r delay rc
    WORK=$WORK/worker-$n
    GAME_DIR=$WORK/game
    export XDG_RUNTIME_DIR=$WORK/runtime
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    copy_game_files "$GAME_DIR"
    E2E_PIDS=()
    trap 'kill "${E2E_PIDS[@]}" 2>/dev/null' EXIT
    start_sound_server >/dev/null
    pactl subscribe >"$WORK/pulse-events.log" 2>&1 &
    E2E_PIDS+=($!)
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

pids=()
for ((w = 1; w <= WORKERS; w++)); do
    worker "$w" $(((RUNS + WORKERS - w) / WORKERS)) >"$WORK/worker-$w.log" 2>&1 &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid" || true
done

cat "$WORK"/worker-*/runs.txt >"$WORK/runs.txt" 2>/dev/null
done_runs=$(wc -l <"$WORK/runs.txt")
((done_runs == RUNS)) || {
    cat "$WORK"/worker-*.log >&2
    fail "all $RUNS runs ended (only $done_runs did; see the workers' logs above)"
}
streams=$(cat "$WORK"/worker-*/pulse-events.log | grep -c "'new' on sink-input")
note "$RUNS runs; $streams streams opened on the servers"
((streams >= RUNS / 2)) || fail "most runs play the applause ($streams streams for $RUNS runs)"
ok "the runs play the applause ($streams streams for $RUNS runs)"

bad=$(awk '$2 != "0"' "$WORK/runs.txt")
if [[ -n $bad ]]; then
    note "runs that did not end with status 0 (run status delay):"
    sed 's/^/       /' <<<"$bad" >&2
    for f in "$WORK"/worker-*/helper-*.err; do
        [[ -e $f ]] || continue
        note "$f:"
        tail -n 3 "$f" | sed 's/^/       | /' >&2
    done
    fail "every end of input gives status 0 and no core ($(wc -l <<<"$bad") of $RUNS did not)"
fi
ok "$RUNS ends of input, during or after the applause: every one status 0, no core"
