#!/usr/bin/env bash
# One whole 4-card game of the real program under memcheck, with a sound
# server so that the sound effects are made and dropped too, ended with
# "Quitter": no definite leak and no invalid access. tests/e2e/valgrind.supp
# holds only reports of Qt's and the system libraries' own.
#
#   bash tests/e2e/e2e_valgrind.sh path/to/vardel-images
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
start_game valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite \
    --error-exitcode=99 --num-callers=40 --suppressions="$SUPPRESSIONS" \
    --log-file="$WORK/memcheck.log"
wait_window Vardel-images 60
ok "under memcheck the window is mapped"

# The duration stays at 3 s: time enough to see a mismatch at memcheck's pace.
deal_until_mismatch
ok "mismatch of card 1 (${FACE[1]}) and card 2 (${FACE[2]})"
finish_game
check_congrats 20
sleep 3 # the applause plays out and its effect goes

streams=$(streams_opened)
((streams >= 2)) || fail "under memcheck the mismatch and the win each play a sound ($streams streams)"
ok "under memcheck the sounds play ($streams streams on the server)"

click_quit
wait_game_exit 120
note "$(grep -E 'definitely lost|ERROR SUMMARY' "$WORK/memcheck.log" | sed 's/^==[0-9]*== *//' | tr '\n' ';')"
if [[ $GAME_RC != 0 ]]; then
    sed 's/^/     | /' "$WORK/memcheck.log" >&2
    fail "under memcheck the game ends with status 0: no invalid access, no definite leak (status $GAME_RC)"
fi
grep -q 'ERROR SUMMARY: 0 errors' "$WORK/memcheck.log" || fail "memcheck reports no error"
ok "memcheck: no invalid access and no definite leak in a whole game (status 0)"
