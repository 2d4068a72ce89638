#!/usr/bin/env bash
# The game's sounds, heard on a null sink of a PulseAudio server of our own:
# silence until the first mismatch, wrong.wav right after it, silence on a
# matched pair, applause.wav at the win. Then sound files that are missing, a
# FIFO or text: a silent game that ends as usual. Then folders whose paths hold a byte
# that is not UTF-8 or are too long to name a file below them absolutely:
# the sounds play there too. Then the same game with no sound server at all:
# it plays the same, ends, and does not flood stderr.
#
#   bash tests/e2e/e2e_sound.sh path/to/vardel-images
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup sound "$@"
for tool in pulseaudio pactl parecord sox soxi; do
    command -v $tool >/dev/null || fail "$tool is not installed (pulseaudio, pulseaudio-utils, sox)"
done

start_display

# --- with a sound server -------------------------------------------------------------
start_sound_server

parecord --device=testsink.monitor --latency-msec=20 --file-format=wav "$WORK/rec.wav" \
    2>"$WORK/parecord.log" &
RECORD_PID=$!
E2E_PIDS+=("$RECORD_PID")
# Data reaches the file a second or more after the start; from then on in real
# time. Play only once half a second of it is there.
for ((i = 0; i < 150; i++)); do
    (($(stat -c %s "$WORK/rec.wav" 2>/dev/null || echo 0) > 44 + 88200)) && break
    kill -0 $RECORD_PID 2>/dev/null || fail "parecord records testsink.monitor (see $WORK/parecord.log)"
    sleep 0.1
done
(($(stat -c %s "$WORK/rec.wav") > 44 + 88200)) || fail "parecord writes the monitor's stream"
ok "parecord records testsink.monitor"

GAME_AT=$(now)
start_game
wait_window Vardel-images 20
click $DURATION_DOWN_XY
click $DURATION_DOWN_XY
deal_until_mismatch
ok "mismatch of card 1 (${FACE[1]}) and card 2 (${FACE[2]})"
# Card 3 and its partner make a pair well after wrong.wav has ended.
finish_game 1.5
check_congrats 5
sleep 4.5 # the whole applause
click_quit
wait_game_exit 10
[[ $GAME_RC == 0 ]] || fail "'Quitter' ends the program with status 0 (got $GAME_RC)"
cp "$WORK/game.err" "$WORK/game-with-sound.err"

stop_helper $RECORD_PID INT
soxi "$WORK/rec.wav" >/dev/null 2>&1 || fail "the recording is a readable WAV file"

# The sounds heard: stretches where the first channel goes above 0.01 of full
# scale, gaps under 0.5 s closed, as "start end" in seconds of the file.
sox "$WORK/rec.wav" -t dat - remix 1 2>/dev/null |
    awk '/^;/ { next }
         { v = $2 < 0 ? -$2 : $2
           if (v > 0.01) { if (!on || $1 - last > 0.5) { if (on) print start, last; start = $1; on = 1 } last = $1 } }
         END { if (on) print start, last }' >"$WORK/sounds.txt"
note "recording of $(soxi -D "$WORK/rec.wav") s; sounds heard (s): $(awk '{ printf "%.2f-%.2f ", $1, $2 }' "$WORK/sounds.txt")"
gap=$(elapsed "$MISMATCH_AT" "$WIN_AT")
before=$(elapsed "$GAME_AT" "$MISMATCH_AT")
note "mismatch click ${before} s after the game's start, winning click ${gap} s after the mismatch"

(($(wc -l <"$WORK/sounds.txt") == 2)) ||
    fail "two sounds in all, at the mismatch and at the win (heard: $(tr '\n' ' ' <"$WORK/sounds.txt"))"
read -r wrong_start wrong_end < <(sed -n 1p "$WORK/sounds.txt")
read -r applause_start applause_end < <(sed -n 2p "$WORK/sounds.txt")
ok "two sounds in all: none at the start, on card 1 or on a matched pair"

# The file runs from before the game's start: all of it up to the mismatch is silent.
awk -v s="$wrong_start" -v b="$before" 'BEGIN { exit !(s >= b - 0.3) }' ||
    fail "the recording holds the game from its start (first sound at $wrong_start s, the mismatch came $before s after the start)"
ok "silence from the game's start to the mismatch (${wrong_start} s of recording)"

awk -v a="$wrong_start" -v b="$wrong_end" 'BEGIN { exit !(b - a < 1.0) }' ||
    fail "the first sound is short like wrong.wav (it lasts $wrong_start-$wrong_end s)"
ok "the first sound, at the mismatch, lasts $(elapsed "$wrong_start" "$wrong_end") s (wrong.wav)"

awk -v a="$wrong_start" -v b="$applause_start" -v g="$gap" 'BEGIN { d = b - a - g; exit !(d < 0.7 && d > -0.7) }' ||
    fail "the second sound comes with the winning click (it starts $(elapsed "$wrong_start" "$applause_start") s after the first, the click came $gap s after the mismatch)"
awk -v a="$applause_start" -v b="$applause_end" 'BEGIN { exit !(b - a >= 1.2) }' ||
    fail "the second sound is long like applause.wav (it lasts $applause_start-$applause_end s)"
ok "the second sound, at the win, starts $(elapsed "$wrong_start" "$applause_start") s after the first and lasts $(elapsed "$applause_start" "$applause_end") s (applause.wav)"

# --- broken sound files, with the server ---------------------------------------------------
# Neither sound file is one: the game plays on in silence and ends as usual.
pactl subscribe >"$WORK/pulse-events.log" 2>&1 &
EVENTS_PID=$!
E2E_PIDS+=("$EVENTS_PID")
for kind in missing fifo text; do
    what="sound files that are a $kind"
    [[ $kind == missing ]] && what="missing sound files"
    GAME_DIR=$WORK/game-$kind
    copy_game_files "$GAME_DIR"
    for f in wrong.wav applause.wav; do
        spoil_file "$kind" "$GAME_DIR/sounds/$f"
    done
    streams_before=$(streams_opened)
    start_game
    wait_window Vardel-images 20
    click $DURATION_DOWN_XY
    click $DURATION_DOWN_XY
    deal_until_mismatch
    finish_game
    check_congrats 5
    press_key Escape
    wait_game_exit 10
    [[ $GAME_RC == 0 ]] || fail "$what: Escape ends the program with status 0 (got $GAME_RC)"
    streams=$(($(streams_opened) - streams_before))
    ((streams == 0)) || fail "$what play nothing ($streams streams)"
    ok "$what: a silent game, ended by Escape with status 0"
done

# --- folders that the sounds must play from, like the pictures ---------------------------
# new_stream_within SECONDS COUNT: a stream opens on the server after the
# first COUNT of the events log.
new_stream_within() {
    local i
    for ((i = 0; i < $1 * 10; i++)); do
        (($(streams_opened) > $2)) && return 0
        sleep 0.1
    done
    return 1
}

# A byte that is not UTF-8 in the folder's path, and a folder whose own path is
# 4,085 bytes long: "sounds/wrong.wav" opens there, its absolute path would not.
long_dir=$WORK/long
while ((${#long_dir} < 4085 - 201)); do long_dir+=/$(printf 'd%.0s' {1..199}); done
long_dir+=/$(printf 'e%.0s' $(seq $((4085 - ${#long_dir} - 1))))
mkdir -p "$long_dir" || fail "a folder with a path of 4,085 bytes is made"
for GAME_DIR in "$WORK/bad"$'\xff'"/game" "$long_dir"; do
    copy_game_files "$GAME_DIR" || fail "the game files are copied"
    what="a folder whose path holds the byte 0xff"
    ((${#GAME_DIR} > 4000)) && what="a folder whose path is ${#GAME_DIR} bytes long"
    start_game
    wait_window Vardel-images 20
    streams_before=$(streams_opened)
    deal_until_mismatch
    new_stream_within 3 "$streams_before" || fail "in $what the mismatch plays wrong.wav (no stream)"
    press_key Escape
    wait_game_exit 10
    [[ $GAME_RC == 0 ]] || fail "in $what Escape ends the program with status 0 (got $GAME_RC)"
    ok "in $what the pictures load and the mismatch plays wrong.wav"
done
stop_helper $EVENTS_PID
GAME_DIR=$WORK/game

# --- with no sound server ----------------------------------------------------------------
stop_helper $PULSE_PID
export XDG_RUNTIME_DIR=$WORK/runtime-silent
mkdir "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Nowhere to connect, whatever else runs on this machine.
printf 'autospawn = no\ndefault-server = unix:%s/no-server\n' "$WORK" >"$PULSE_CLIENTCONFIG"
pactl info >/dev/null 2>&1 && fail "no sound server is reachable"
ok "no sound server is reachable"

start_game
wait_window Vardel-images 20
sleep 0.5
lines_at_start=$(wc -l <"$WORK/game.err")
click $DURATION_DOWN_XY
click $DURATION_DOWN_XY
deal_until_mismatch
mismatch_again
mismatch_again
wait_cards 10 1=down 2=down || fail "without sound the mismatch turns back (seen: $CARD_SEEN)"
ok "without sound the mismatches turn back"
finish_game
check_congrats 5
plays=$((ERRORS + 1))
click_quit
wait_game_exit 10
[[ $GAME_RC == 0 ]] || fail "without sound 'Quitter' ends the program with status 0 (got $GAME_RC)"
ok "without sound 'Quitter' ends the program with status 0"
lines=$(wc -l <"$WORK/game.err")
note "stderr without a sound server: $lines lines ($lines_at_start at start), $plays sounds asked for:"
sed 's/^/       | /' "$WORK/game.err"
((lines - lines_at_start < plays && lines <= 5)) ||
    fail "without sound no warning for each sound ($lines lines for $plays sounds)"
ok "without sound stderr has $lines lines for $plays sounds: no warning for each"
