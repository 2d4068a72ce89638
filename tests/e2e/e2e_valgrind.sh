#!/usr/bin/env bash
# One whole 4-card game of the real program under memcheck, ended with
# "Quitter": no definite leak and no invalid access in the game. Memcheck
# follows the game into its sound helper, which a sound server of our own
# makes load and play both sounds: no invalid access there either. The
# helper's leaks are not checked: it never ends normally (the game kills it,
# or it _Exits when its input ends), so what it holds then is no leak.
# tests/e2e/valgrind.supp holds only reports of Qt's and the system
# libraries' own.
#
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup valgrind "$@"
command -v valgrind >/dev/null || fail "valgrind is not installed"
SUPPRESSIONS=$E2E_REPO/tests/e2e/valgrind.supp
[[ -r $SUPPRESSIONS ]] || fail "$SUPPRESSIONS is readable"

start_display
start_sound_server
# The server's record of streams: the sounds were played, not skipped.
pactl subscribe >"$WORK/pulse-events.log" 2>&1 &
E2E_PIDS+=($!)

WAIT_SCALE=4 # every redraw is slow under memcheck
# One log a process: %p is the game's pid, then the helper's.
start_game valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
    --error-exitcode=99 --num-callers=40 --suppressions="$SUPPRESSIONS" \
    --trace-children=yes --child-silent-after-fork=yes --log-file="$WORK/memcheck.%p.log"
GAME_LOG=$WORK/memcheck.$GAME_PID.log
wait_window Vardel-images 60
ok "under memcheck the window is mapped"

# The duration stays at 3 s: time enough to see a mismatch at memcheck's pace.
deal_until_mismatch
ok "mismatch of card 1 (${FACE[1]}) and card 2 (${FACE[2]})"
finish_game
check_congrats 20
# The helper, slow under memcheck too, plays the sounds that wait in its input.
for ((i = 0; i < 600; i++)); do
    (($(streams_opened) >= 2)) && break
    sleep 0.1
done
streams=$(streams_opened)
((streams >= 2)) || fail "under memcheck the mismatch and the win each play a sound ($streams streams)"
ok "under memcheck the sounds play ($streams streams on the server)"
sleep 3 # the applause plays out

click_quit
wait_game_exit 120
note "$(grep -E 'definitely lost|ERROR SUMMARY' "$GAME_LOG" | sed 's/^==[0-9]*== *//' | tr '\n' ';')"
if [[ $GAME_RC != 0 ]]; then
    sed 's/^/     | /' "$GAME_LOG" >&2
    fail "under memcheck the game ends with status 0: no invalid access, no definite leak (status $GAME_RC)"
fi
grep -q 'ERROR SUMMARY: 0 errors' "$GAME_LOG" || fail "memcheck reports no error"
ok "memcheck: no invalid access and no definite leak in a whole game (status 0)"

# Killed at the end, the helper prints no summary: its errors stand in its log
# as they happen, each with its stack.
helper_logs=$(grep -l -E '^==[0-9]+== Command: .*/vardel-sound$' "$WORK"/memcheck.*.log)
[[ -n $helper_logs ]] || fail "memcheck follows the game into its sound helper"
for log in $helper_logs; do
    if grep -q -E '^==[0-9]+== +at 0x' "$log"; then
        sed 's/^/     | /' "$log" >&2
        fail "memcheck: no invalid access in the sound helper"
    fi
done
ok "memcheck: no invalid access in the sound helper ($(wc -w <<<"$helper_logs") run)"
