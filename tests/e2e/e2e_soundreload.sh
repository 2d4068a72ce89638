#!/usr/bin/env bash
# The sound helper alone, without X, on a null sink of a PulseAudio server of
# our own: each play of a file plays the file as it stands at that play. A
# sound file that is garbage, empty or cut short at its first play plays once
# the real file is back; a file replaced by another sound plays the new sound,
# whether in place or by a rename, and whatever its size and times tell; a
# file left as it is loads once, however often it plays. Each case has a
# helper of its own.
#
#   bash tests/e2e/e2e_soundreload.sh path/to/vardel-images
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/helperlib.sh"
e2e_setup soundreload "$@"
helper_setup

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
    # Touched, so read again: nothing left of the broken file stands in the
    # way of the next load.
    touch "$GAME_DIR/sounds/wrong.wav"
    play sounds/wrong.wav
    stream_opens $OPENS_WITHIN || fail "$kind wrong.wav, then the real file, then touched: a stream opens"
    ok "$kind wrong.wav at its first play, then the real file: a stream opens, and again once touched"
    end_helper
done

# --- replaced by another sound ----------------------------------------------------------
# Its size is wrong.wav's, its sound is longer: only the file's times, or the
# file itself, tell it from wrong.wav.
SAME_SIZE=$WORK/same-size.wav
sox -r 22050 -n -b 8 -c 1 "$SAME_SIZE" synth "$(($(stat -c %s "$REAL_WRONG") - WAV_HEADER))s" sine 440 vol 0.5
(($(stat -c %s "$SAME_SIZE") == $(stat -c %s "$REAL_WRONG"))) ||
    fail "a sound of wrong.wav's size is made ($(stat -c %s "$SAME_SIZE") bytes)"

# replace HOW PATH: PATH becomes another sound: the applause in place; the
# sound of the same size in place (its write time new, or put back), or by a
# rename of a file with wrong.wav's times.
replace() {
    case $1 in
    applause-in-place) cp "$REAL_APPLAUSE" "$2" ;;
    same-size-in-place) cp "$SAME_SIZE" "$2" ;;
    same-size-in-place-time-put-back) touch -r "$2" "$WORK/times" && cp "$SAME_SIZE" "$2" && touch -r "$WORK/times" "$2" ;;
    same-size-renamed) cp "$SAME_SIZE" "$2.new" && touch -r "$2" "$2.new" && mv "$2.new" "$2" ;;
    esac
}

for how in applause-in-place same-size-in-place same-size-in-place-time-put-back same-size-renamed; do
    case_dir "$how"
    start_helper "$how"
    play sounds/wrong.wav
    stream_plays $OPENS_WITHIN || fail "wrong.wav plays (a stream opens and ends)"
    before=$LENGTH
    replace "$how" "$GAME_DIR/sounds/wrong.wav"
    new_seconds=$(seconds_of "$GAME_DIR/sounds/wrong.wav")
    play sounds/wrong.wav
    stream_plays $OPENS_WITHIN || fail "wrong.wav replaced ($how) plays (a stream opens and ends)"
    note "wrong.wav's stream: ${before} s; replaced ($how) by a sound of $new_seconds s: ${LENGTH} s"
    # wrong.wav's own stream (0.8 s of sound) ends sooner.
    lasts_at_least "$new_seconds" ||
        fail "wrong.wav replaced ($how) by a sound of $new_seconds s plays the new sound (its stream lasts $LENGTH s, the old one's $before s)"
    ok "wrong.wav replaced ($how) plays the new sound"
    end_helper
done

# --- left as it is ------------------------------------------------------------------------
# The helper tells each load of a file in its debug output.
PLAYS=3
case_dir unchanged
start_helper unchanged QT_LOGGING_RULES=vardel.sound.debug=true
for ((p = 1; p <= PLAYS; p++)); do
    play sounds/wrong.wav
    stream_plays $OPENS_WITHIN || fail "play $p of an unchanged wrong.wav opens a stream"
done
end_helper
loads=$(grep -c 'load "sounds/wrong.wav"$' "$WORK/helper-unchanged.err")
((loads == 1)) || fail "an unchanged wrong.wav loads once for $PLAYS plays (loads: $loads)"
ok "an unchanged wrong.wav plays $PLAYS times and loads once"
