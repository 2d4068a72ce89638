#!/usr/bin/env bash
# The sound helper alone, without X, on a null sink of a PulseAudio server of
# our own: each play of a file plays the file as it stands at that play. A
# sound file that is garbage, empty or cut short at its first play plays once
# the real file is back; a file replaced by the other sound, in place or by a
# rename that keeps its size and time, plays the new sound; a file left as it
# is loads once, however often it plays. Each case has a helper of its own.
#
#   bash tests/e2e/e2e_soundreload.sh path/to/vardel-images
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup soundreload "$@"
for tool in pulseaudio pactl sox soxi; do
    command -v $tool >/dev/null || fail "$tool is not installed (pulseaudio, pulseaudio-utils, sox)"
done
HELPER=$(dirname "$PROGRAM")/vardel-sound
[[ -x $HELPER ]] || fail "the sound helper lies beside the program ($HELPER)"
unset DISPLAY

start_sound_server
# The server's events, each after the time it came. In a subshell of its own,
# which the clean-up stops at once: both commands end with the server.
EVENTS=$WORK/pulse-events.log
(pactl subscribe 2>&1 | while IFS= read -r line; do printf '%s %s\n' "$(now)" "$line"; done >"$EVENTS") &
E2E_PIDS+=($!)
# Listening once a client of ours shows in the log.
for ((i = 0; i < 50; i++)); do
    pactl info >/dev/null
    grep -q "on client" "$EVENTS" && break
    sleep 0.1
done
grep -q "on client" "$EVENTS" || fail "pactl subscribe reports the server's events"

# --- a helper, its requests and its streams --------------------------------------------

# start_helper NAME [VAR=VALUE...]: a helper in GAME_DIR, its standard input a
# FIFO held open on fd 3, its stderr in WORK/helper-NAME.err.
HELPER_PID=
start_helper() {
    local name=$1
    shift
    rm -f "$WORK/requests"
    mkfifo "$WORK/requests"
    (cd "$GAME_DIR" && exec env "$@" "$HELPER" <"$WORK/requests" 2>"$WORK/helper-$name.err") &
    HELPER_PID=$!
    E2E_PIDS+=("$HELPER_PID")
    exec 3>"$WORK/requests"
}

# The helper ends at the end of its input.
end_helper() {
    exec 3>&-
    stop_helper "$HELPER_PID"
}

play() { printf '%s\0' "$1" >&3; }

# stream_opens SECONDS: the next stream opens on the server within SECONDS;
# sets STREAM, its sink input.
SEEN=0
STREAM=
stream_opens() {
    local i
    for ((i = 0; i < $1 * 10; i++)); do
        (($(streams_opened "$EVENTS") > SEEN)) && break
        sleep 0.1
    done
    (($(streams_opened "$EVENTS") > SEEN)) || return 1
    SEEN=$((SEEN + 1))
    STREAM=$(grep "'new' on sink-input" "$EVENTS" | sed -n "${SEEN}p" | awk '{ print $NF }')
}

# stream_plays SECONDS: the next stream opens within SECONDS and ends; sets
# LENGTH, how long it lasted in seconds (the sound and the server's latency).
LONGEST_SOUND=10
LENGTH=
stream_plays() {
    local i
    stream_opens "$1" || return 1
    for ((i = 0; i < LONGEST_SOUND * 10; i++)); do
        grep -q "'remove' on sink-input $STREAM\$" "$EVENTS" && break
        sleep 0.1
    done
    LENGTH=$(awk -v id="$STREAM" '$NF == id && /'\''new'\''/ { a = $1 } $NF == id && /'\''remove'\''/ { b = $1 }
        END { if (a && b) printf "%.2f\n", b - a }' "$EVENTS")
    [[ -n $LENGTH ]]
}

# case_dir NAME: GAME_DIR, a fresh copy of the game files.
case_dir() {
    GAME_DIR=$WORK/game-$1
    copy_game_files "$GAME_DIR"
}

REAL_WRONG=$E2E_REPO/sounds/wrong.wav
OPENS_WITHIN=5 # seconds from a request to its stream, on a loaded machine too

# --- broken at the first play, then whole -------------------------------------------
for kind in text empty truncated; do
    case_dir "$kind"
    spoil_file "$kind" "$GAME_DIR/sounds/wrong.wav"
    start_helper "$kind"
    play sounds/wrong.wav
    # Requests are handled and loaded in their order: once the applause plays,
    # the spoilt file has been tried.
    play sounds/applause.wav
    stream_opens $OPENS_WITHIN || fail "$kind wrong.wav: the applause after it plays"
    cp "$REAL_WRONG" "$GAME_DIR/sounds/wrong.wav"
    play sounds/wrong.wav
    stream_opens $OPENS_WITHIN || fail "$kind wrong.wav at its first play, then the real file: a stream opens"
    # Touched, so loaded once more: the loaded effect makes way, and in Qt
    # 6.4 that waits for every load still pending, for ever after one that
    # never ends.
    touch "$GAME_DIR/sounds/wrong.wav"
    play sounds/wrong.wav
    stream_opens $OPENS_WITHIN || fail "$kind wrong.wav, then the real file, then touched: a stream opens"
    ok "$kind wrong.wav at its first play, then the real file: a stream opens, and again once touched"
    end_helper
done

# --- replaced by another sound ----------------------------------------------------------
# Its size and time are wrong.wav's, its sound is longer: only the file itself
# tells it from wrong.wav.
SAME_SIZE=$WORK/same-size.wav
WAV_HEADER=44 # bytes before the samples of a plain PCM WAV file, as sox writes it
sox -r 22050 -n -b 8 -c 1 "$SAME_SIZE" synth "$(($(stat -c %s "$REAL_WRONG") - WAV_HEADER))s" sine 440 vol 0.5
(($(stat -c %s "$SAME_SIZE") == $(stat -c %s "$REAL_WRONG"))) ||
    fail "a sound of wrong.wav's size is made ($(stat -c %s "$SAME_SIZE") bytes)"

# replace HOW PATH: PATH becomes the other sound, in place or by a rename.
replace() {
    case $1 in
    in-place) cp "$E2E_REPO/sounds/applause.wav" "$2" ;;
    renamed) cp "$SAME_SIZE" "$2.new" && touch -r "$2" "$2.new" && mv "$2.new" "$2" ;;
    esac
}

for how in in-place renamed; do
    case_dir "$how"
    start_helper "$how"
    play sounds/wrong.wav
    stream_plays $OPENS_WITHIN || fail "wrong.wav plays (a stream opens and ends)"
    before=$LENGTH
    replace "$how" "$GAME_DIR/sounds/wrong.wav"
    new_seconds=$(printf "%.2f" "$(soxi -D "$GAME_DIR/sounds/wrong.wav")")
    play sounds/wrong.wav
    stream_plays $OPENS_WITHIN || fail "wrong.wav replaced $how plays (a stream opens and ends)"
    note "wrong.wav's stream: ${before} s; replaced $how by a sound of $new_seconds s: ${LENGTH} s"
    # The null sink plays in real time: no stream ends before its sound has
    # played, and wrong.wav's own (0.8 s of sound) ends sooner.
    awk -v b="$LENGTH" -v new="$new_seconds" 'BEGIN { exit !(b >= new) }' ||
        fail "wrong.wav replaced $how by a sound of $new_seconds s plays the new sound (its stream lasts $LENGTH s, the old one's $before s)"
    ok "wrong.wav replaced $how plays the new sound"
    end_helper
done

# --- left as it is ------------------------------------------------------------------------
# Qt tells each load of a sample in its debug output.
PLAYS=3
case_dir unchanged
start_helper unchanged QT_LOGGING_RULES=qt.multimedia.samplecache.debug=true
for ((p = 1; p <= PLAYS; p++)); do
    play sounds/wrong.wav
    stream_plays $OPENS_WITHIN || fail "play $p of an unchanged wrong.wav opens a stream"
done
end_helper
loads=$(grep -c 'QSample: load \[' "$WORK/helper-unchanged.err")
((loads == 1)) || fail "an unchanged wrong.wav loads once for $PLAYS plays (loads: $loads)"
ok "an unchanged wrong.wav plays $PLAYS times and loads once"
