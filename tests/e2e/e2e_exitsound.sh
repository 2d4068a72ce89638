#!/usr/bin/env bash
# Ending the program while a sound plays, many times over: every exit by the
# player must give status 0, every death of the program must take its sound
# helper with it within 1 s, and no run may leave a core.
#
# The faults this guards against show in one exit in some tens or hundreds:
# Qt's audio back end, torn down after main, races its own thread still busy
# with a stream that has just been closed; in the game once, and in the sound
# helper should it ever run that teardown. So the check is statistical: EXITS
# exits (default 400), shared among WORKERS (default 3) that run side by side,
# each with its own display and its own sound server. Each run deals 4
# cards and clicks 1, 2, 3, 4 at once: a mismatch of 1 and 2 plays the buzz
# (the other clicks are refused while it shows), a pair wins the game with 3
# and 4 and plays the applause. Then, at a random moment of the sound,
# "Quitter", Escape, or the program sent SIGTERM or SIGKILL, as a logout or
# the system would.
#
#   bash tests/e2e/e2e_exitsound.sh path/to/vardel-images
#   EXITS=N WORKERS=N bash tests/e2e/e2e_exitsound.sh ...
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup exitsound "$@"
EXITS=${EXITS:-400}
WORKERS=${WORKERS:-3}
[[ $EXITS =~ ^[1-9][0-9]*$ && $WORKERS =~ ^[1-9][0-9]*$ ]] || fail "EXITS and WORKERS are positive numbers"

# Cores of a crashed run land in its working directory.
ulimit -c unlimited

# Most exits come within the buzz (0.8 s) or the first second of the
# applause, where the streams are busiest; one in four anywhere in the applause.
random_delay() {
    local longest=1.2
    ((RANDOM % 4 == 0)) && longest=3.3
    awk -v r="$RANDOM" -v l="$longest" 'BEGIN { printf "%.2f", r / 32767 * l }'
}

# worker N RUNS: its own display, sound server, game directory and logs; one
# line per run ("run STATUS HOW DELAY") in WORK/worker-N/runs.txt.
worker() {
    local runs=$2 r how delay helper i
    start_worker "$1"
    start_display >/dev/null
    for ((r = 1; r <= runs; r++)); do
        start_game
        wait_window Vardel-images 20
        click_new_game
        sleep 0.2
        click_card 1
        click_card 2
        click_card 3
        click_card 4
        delay=$(random_delay)
        sleep "$delay"
        helper=$(pgrep -P "$GAME_PID" -x vardel-sound)
        case $((RANDOM % 4)) in
        0) how=Quitter && click_quit ;;
        1) how=Escape && press_key Escape ;;
        2) how=SIGTERM && kill -TERM "$GAME_PID" ;;
        3) how=SIGKILL && kill -KILL "$GAME_PID" ;;
        esac
        wait_game_exit 20
        # Killed, the program ends with 128 + the signal's number.
        [[ $how == SIGTERM && $GAME_RC == 143 || $how == SIGKILL && $GAME_RC == 137 ]] && GAME_RC=0
        # The helper sees its input end. A zombie has ended, and init may
        # take its time to reap it.
        for ((i = 0; i < 10; i++)); do
            [[ -z $helper || $(ps -o stat= -p "$helper") != [^Z]* ]] && break
            sleep 0.1
        done
        ((i < 10)) || GAME_RC="$GAME_RC+helper"
        if compgen -G "$GAME_DIR/core*" >/dev/null; then
            GAME_RC="$GAME_RC+core"
            mkdir -p "$WORK/cores"
            mv "$GAME_DIR"/core* "$WORK/cores/" 2>/dev/null
        fi
        [[ $GAME_RC == 0 ]] || cp "$WORK/game.err" "$WORK/game-$r.err"
        echo "$r $GAME_RC $how $delay" >>"$WORK/runs.txt"
    done
}

run_workers "$EXITS" "$WORKERS" worker
note "$EXITS exits ($(for how in Quitter Escape SIGTERM SIGKILL; do printf '%s %s, ' "$(grep -c " $how " "$WORK/runs.txt")" $how; done | sed 's/, $//')); $STREAMS streams opened on the servers"
((STREAMS >= EXITS / 2)) || fail "most runs play a sound before they end ($STREAMS streams for $EXITS runs)"
ok "the runs play their sounds ($STREAMS streams for $EXITS exits)"

check_runs "every exit during a sound gives status 0 (or the signal's), no core and no helper left"
ok "$EXITS exits during a sound: every one status 0 (or the signal's), no core, no helper left 1 s later"
