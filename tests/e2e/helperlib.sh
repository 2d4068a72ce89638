# shellcheck shell=bash disable=SC2034 # variables for the scripts that source it
# Shared by the checks of the sound helper alone, without X (e2e_soundreload,
# e2e_soundfiles, e2e_soundrace): a PulseAudio server of the script's own on a
# null sink, whose events are logged with their times; a helper per case in a
# game directory of its own, fed through a FIFO; the streams it opens, how
# long they last, and what they sound like.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#   source "$(dirname "${BASH_SOURCE[0]}")/helperlib.sh"
#   e2e_setup NAME "$@"
#   helper_setup

REAL_WRONG=$E2E_REPO/sounds/wrong.wav
REAL_APPLAUSE=$E2E_REPO/sounds/applause.wav
OPENS_WITHIN=5    # seconds from a request to its stream, on a loaded machine too
LONGEST_SOUND=10  # seconds that a stream of these checks may last
WAV_HEADER=44     # bytes before the samples of a plain PCM WAV file, as sox writes it
EVENTS=

helper_setup() {
    local tool i
    for tool in pulseaudio pactl parecord sox soxi; do
        command -v $tool >/dev/null || fail "$tool is not installed (pulseaudio, pulseaudio-utils, sox)"
    done
    HELPER=$(dirname "$PROGRAM")/vardel-sound
    [[ -x $HELPER ]] || fail "the sound helper lies beside the program ($HELPER)"
    unset DISPLAY
    start_sound_server
    # The server's events, each after the time it came (without a process a
    # line: some checks bring hundreds of events a second). In a subshell of
    # its own, which the clean-up stops at once: both commands end with the
    # server.
    EVENTS=$WORK/pulse-events.log
    (pactl subscribe 2>&1 | while IFS= read -r line; do
        t=$EPOCHREALTIME
        printf '%s %s\n' "${t/,/.}" "$line"
    done >"$EVENTS") &
    E2E_PIDS+=($!)
    # Listening once a client of ours shows in the log.
    for ((i = 0; i < 50; i++)); do
        pactl info >/dev/null
        grep -q "on client" "$EVENTS" && break
        sleep 0.1
    done
    grep -q "on client" "$EVENTS" || fail "pactl subscribe reports the server's events"
}

# case_dir NAME: GAME_DIR, a fresh copy of the game files.
case_dir() {
    GAME_DIR=$WORK/game-$1
    copy_game_files "$GAME_DIR"
}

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

# no_stream_opens SECONDS: none opens within SECONDS.
no_stream_opens() { ! stream_opens "$1"; }

# Forgets the streams opened so far, however many that was.
skip_streams() { SEEN=$(streams_opened "$EVENTS"); }

# then_real_sounds_play CASE: the real wrong.wav back in place, then both
# sounds open a stream (streams opened before are not counted).
then_real_sounds_play() {
    cp "$REAL_WRONG" "$GAME_DIR/sounds/wrong.wav"
    skip_streams
    play sounds/wrong.wav
    stream_opens $OPENS_WITHIN || fail "$1, then the real wrong.wav: a stream opens"
    play sounds/applause.wav
    stream_opens $OPENS_WITHIN || fail "$1, then the applause: a stream opens"
}

# stream_plays SECONDS: the next stream opens within SECONDS and ends; sets
# LENGTH, how long it lasted in seconds (the sound and the server's latency).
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

# lasts_at_least SECONDS: the last stream lasted that long. The null sink
# plays in real time: no stream ends before its sound has played.
lasts_at_least() { awk -v b="$LENGTH" -v s="$1" 'BEGIN { exit !(b >= s) }'; }

# seconds_of WAV: how long a sound file plays, to the hundredth.
seconds_of() { printf "%.2f" "$(soxi -D "$1")"; }

# le32 N: N as the four bytes of a little-endian 32-bit field.
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }

# with_chunk PLAIN OUT NAME SIZE WHERE: OUT is the plain WAV file PLAIN (a
# 44-byte header) with a chunk NAME of SIZE zero bytes put before its "fmt "
# chunk or before its "data" chunk (WHERE: fmt or data); the RIFF size counts it.
with_chunk() {
    local plain=$1 out=$2 name=$3 size=$4 where=$5 total
    local fmt_end=$((12 + 24))
    total=$(($(stat -c %s "$plain") - 8 + 8 + size + (size & 1)))
    {
        printf 'RIFF'
        le32 "$total"
        printf 'WAVE'
        [[ $where == data ]] && tail -c +13 "$plain" | head -c 24
        printf '%s' "$name"
        le32 "$size"
        head -c $((size + (size & 1))) /dev/zero
        [[ $where == fmt ]] && tail -c +13 "$plain" | head -c 24
        tail -c +$((fmt_end + 1)) "$plain"
    } >"$out"
}

# heard_play PATH: plays PATH while the null sink's monitor is recorded; sets
# PLAYED (whether a stream opened within OPENS_WITHIN and ended), and what the
# recording holds: AMPLITUDE, its largest sample, and HEARD, the seconds from
# its first sound to its last.
PLAYED=
AMPLITUDE=
HEARD=
heard_play() {
    local recording=$WORK/recording.wav recorder trim=(silence 1 0.01 1% reverse silence 1 0.01 1% reverse)
    parecord --device=testsink.monitor --latency-msec=20 --file-format=wav "$recording" &
    recorder=$!
    E2E_PIDS+=("$recorder")
    # A recorder misses the start of what plays within its first second.
    sleep 1
    play "$1"
    PLAYED=no
    stream_plays $OPENS_WITHIN && PLAYED=yes
    stop_helper "$recorder" INT
    AMPLITUDE=$(sox "$recording" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }')
    HEARD=$(sox "$recording" -n "${trim[@]}" stat 2>&1 | awk '/^Length/ { print $3 }')
}
