#!/usr/bin/env bash
# The sound helper alone, without X, on a null sink of a PulseAudio server of
# our own: which WAV files play, as the README says. Integer PCM of 8 to 32
# bits plays whole, at its own amplitude; floating point stays silent. A file
# plays whatever chunks come before its samples, and of whatever size. A file
# over the size limit stays silent at once, with no more memory, and the next
# sound plays without waiting. Each case has a helper of its own; after each,
# the real sounds play.
#
#   bash tests/e2e/e2e_soundfiles.sh path/to/vardel-images
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/helperlib.sh"
e2e_setup soundfiles "$@"
helper_setup

# A tone of TONE seconds at half the full scale.
TONE=1
FULL_SCALE_HALF=0.5
tone() { sox -n -r 22050 -c 1 "$@" synth $TONE sine 440 vol $FULL_SCALE_HALF; }

# heard_whole WHAT: the file at sounds/wrong.wav, a tone, plays whole at its
# amplitude.
heard_whole() {
    heard_play sounds/wrong.wav
    note "$1: stream $PLAYED, amplitude $AMPLITUDE, heard ${HEARD:-0} s of $TONE s"
    [[ $PLAYED == yes ]] || fail "$1 plays"
    awk -v a="$AMPLITUDE" -v h="$HEARD" -v t=$TONE -v half=$FULL_SCALE_HALF \
        'BEGIN { exit !(a > half - 0.05 && a < half + 0.05 && h > t - 0.1) }' ||
        fail "$1 plays whole at its amplitude ($AMPLITUDE, ${HEARD:-0} s heard of $TONE s)"
}

# --- sample formats ----------------------------------------------------------------------
while read -r name encoding bits expected; do
    label="a $name WAV file"
    case_dir "$name"
    tone -e "$encoding" -b "$bits" "$GAME_DIR/sounds/wrong.wav"
    start_helper "$name"
    if [[ $expected == plays ]]; then
        heard_whole "$label"
    else
        heard_play sounds/wrong.wav
        note "$name: stream $PLAYED, amplitude $AMPLITUDE"
        [[ $PLAYED == no ]] && awk -v a="$AMPLITUDE" 'BEGIN { exit !(a == 0) }' ||
            fail "$label stays silent (stream $PLAYED, amplitude $AMPLITUDE)"
    fi
    then_real_sounds_play "$label"
    ok "$label $expected; then the real sounds play"
    end_helper
done <<'ROWS'
8-bit-integer unsigned-integer 8 plays
16-bit-integer signed-integer 16 plays
24-bit-integer signed-integer 24 plays
32-bit-integer signed-integer 32 plays
32-bit-float floating-point 32 silent
ROWS

# --- chunks before the samples -------------------------------------------------------------
# A plain 16-bit tone with a chunk of zeros before its "fmt " or "data" chunk
# (an underscore in a name stands for a blank).
PLAIN_TONE=$WORK/tone.wav
tone -b 16 "$PLAIN_TONE"
while read -r name size where; do
    name=${name//_/ }
    label="a WAV file with a $size-byte '$name' chunk before its $where chunk"
    case_dir "${name// /}-$size"
    with_chunk "$PLAIN_TONE" "$GAME_DIR/sounds/wrong.wav" "$name" "$size" "$where"
    start_helper "${name// /}-$size"
    heard_whole "$label"
    then_real_sounds_play "$label"
    ok "$label plays; then the real sounds play"
    end_helper
done <<'ROWS'
LIST 17000 data
JUNK 20000 fmt
id3_ 65537 data
bext 602 fmt
ROWS

# --- over the size limit -------------------------------------------------------------------
# 2 GB with a header that announces every byte of it, sparse on the disk.
BIG=$((2 * 1024 * 1024 * 1024 - 2))
case_dir too-large
big=$GAME_DIR/sounds/wrong.wav
truncate -s $BIG "$big"
{
    printf 'RIFF'
    le32 $((BIG - 8))
    printf 'WAVE'
    tail -c +13 "$REAL_WRONG" | head -c 28
    le32 $((BIG - WAV_HEADER))
} | dd of="$big" conv=notrunc status=none
start_helper too-large
play sounds/wrong.wav
play sounds/applause.wav
# Requests are handled in their order: the applause waits for nothing but a
# look at the size.
BUSY_WITHIN=2 # seconds: reading and decoding 2 GB takes far longer
stream_opens $BUSY_WITHIN || fail "after a 2 GB wrong.wav, the applause plays at once (within $BUSY_WITHIN s)"
sleep 1
(($(streams_opened "$EVENTS") == SEEN)) || fail "a 2 GB wrong.wav stays silent"
# Far above the helper's own, far below the file.
PEAK_KB_AT_MOST=$((200 * 1024))
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$HELPER_PID/status")
note "the helper's peak memory: $peak kB"
((peak <= PEAK_KB_AT_MOST)) || fail "a 2 GB wrong.wav leaves the helper's memory small (peak $peak kB)"
then_real_sounds_play "a 2 GB wrong.wav"
ok "a 2 GB wrong.wav stays silent, the applause plays at once, the helper's peak memory is $peak kB; then the real sounds play"
end_helper
