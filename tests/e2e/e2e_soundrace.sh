#!/usr/bin/env bash
# The sound helper alone, without X, on a null sink of a PulseAudio server of
# our own: a sound file rewritten in place again and again while it is played
# again and again never stops the helper. Whatever it met at each play (the
# file empty, half written, whole), once the real file is back for good both
# sounds play. A fault of this kind shows once in some hundreds of rewrites:
# REWRITES (default 3000) are made, half of them in one piece and half in
# pieces of 8 KB, while a play is asked for every 2 ms.
#
#   bash tests/e2e/e2e_soundrace.sh path/to/vardel-images
#   REWRITES=N bash tests/e2e/e2e_soundrace.sh ...
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/helperlib.sh"
e2e_setup soundrace "$@"
REWRITES=${REWRITES:-3000}
[[ $REWRITES =~ ^[1-9][0-9]*$ ]] || fail "REWRITES is a positive number"
helper_setup

# The other sound of the rewrites: wrong.wav's size, another sound.
OTHER=$WORK/other.wav
sox -r 22050 -n -b 8 -c 1 "$OTHER" synth "$(($(stat -c %s "$REAL_WRONG") - WAV_HEADER))s" sine 440 vol 0.5

case_dir race
target=$GAME_DIR/sounds/wrong.wav
start_helper race
# Plays until told to stop, a request every 2 ms.
(
    exec 3>"$WORK/requests"
    while [[ ! -e $WORK/stop-playing ]]; do
        printf 'sounds/wrong.wav\0' >&3
        sleep 0.002
    done
) &
player=$!
E2E_PIDS+=("$player")
started=$(now)
for ((r = 1; r <= REWRITES; r++)); do
    source_file=$REAL_WRONG
    ((r % 2)) && source_file=$OTHER
    if ((r % 4 < 2)); then
        cp "$source_file" "$target"
    else
        dd if="$source_file" of="$target" bs=8k conv=notrunc status=none
    fi
done
touch "$WORK/stop-playing"
wait "$player"
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$HELPER_PID/status")
note "$REWRITES rewrites in $(elapsed "$started" "$(now)") s, $(streams_opened "$EVENTS") streams opened; the helper's peak memory: $peak kB"
kill -0 "$HELPER_PID" 2>/dev/null || fail "the helper is still running after $REWRITES rewrites"

# The real file for good, then both sounds.
then_real_sounds_play "$REWRITES rewrites in place while playing"
ok "$REWRITES rewrites in place while playing: then both sounds play"
end_helper
