#!/usr/bin/env bash
# The real window under a window manager: its fixed size, what it shows at
# start, and a whole 4-card game played with the pointer, faces learnt from the
# screen, to the congratulation line and "Quitter".
#
#   bash tests/e2e/e2e_window.sh path/to/vardel-images
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup window "$@"

start_display
start_window_manager
start_game
wait_window Vardel-images 20
ok "the 'Vardel-images' window is mapped (id $WIN)"

# What start-up loads: no audio library (the sound helper plays the sounds),
# and no image plugin for PNG files that Qt reads itself.
loaded=$(grep -oE 'lib(Qt6Multimedia|pulse|qjpeg|qgif|qico)[^/]*\.so' "/proc/$GAME_PID/maps" | sort -u | tr '\n' ' ')
[[ -z $loaded ]] || fail "at start no audio library and no image plugin is loaded (loaded: $loaded)"
ok "at start no audio library and no image plugin is loaded"

# --- size -------------------------------------------------------------------------
size_of() { xwininfo -id "$WIN" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
size=$(size_of)
[[ $size == 630x350 ]] || fail "the window is 630x350 (it is $size)"
ok "the window is 630x350"

hints=$(xprop -id "$WIN" WM_NORMAL_HINTS)
grep -q 'minimum size: 630 by 350' <<<"$hints" && grep -q 'maximum size: 630 by 350' <<<"$hints" ||
    fail "WM_NORMAL_HINTS hold minimum = maximum = 630x350 (got: $(tr -s '\n\t' ' ' <<<"$hints"))"
ok "WM_NORMAL_HINTS: minimum = maximum = 630x350"

for request in "800 500" "400 200"; do
    xdotool windowsize "$WIN" $request
    sleep 0.5
    size=$(size_of)
    [[ $size == 630x350 ]] || fail "a resize request to ${request/ /x} leaves the window 630x350 (it is $size)"
    ok "a resize request to ${request/ /x} leaves the window 630x350"
done

# --- the window at start ----------------------------------------------------------
shot start
# The cards are disabled: the style greys noir.png, so compare them with one
# another and with the shape of noir.png rather than with its colours.
crop "$LAST_SHOT" $((CARD_X[1] + 13)) $((CARD_Y[1] + 13)) 50 50 "$WORK/greyed-back.png"
correlation=$(compare -metric NCC "$WORK/greyed-back.png" "$GAME_DIR/images/noir.png" null: 2>&1)
awk -v c="$correlation" 'BEGIN { exit !(c > 0.98) }' ||
    fail "card 1 at start is noir.png drawn greyed (correlation with noir.png: $correlation)"
args=()
for n in $(seq 1 24); do
    args+=('(' mpr:shot -crop "50x50+$((CARD_X[n] + 13))+$((CARD_Y[n] + 13))" +repage
        "$WORK/greyed-back.png" -compose difference -composite ')')
done
unlike=$(convert "$LAST_SHOT" -write mpr:shot +delete "${args[@]}" -format '%[mean]\n' info: |
    awk -v same="$SAME_PICTURE" -v q="$QUANTUM" '$1 >= same * q { printf "%d ", NR }')
[[ -z $unlike ]] || fail "at start every card looks like card 1, the greyed face-down picture (cards $unlike differ)"
# "?": neither a face (8ball.png included) nor noir.png as an enabled card shows it.
read -r -a states < <(card_states "$LAST_SHOT" $(seq 1 24))
shown=
for i in "${!states[@]}"; do
    [[ ${states[i]} == "?" ]] || shown+="card $((i + 1)): ${states[i]}; "
done
((${#states[@]} == 24)) && [[ -z $shown ]] ||
    fail "at start no card shows a face picture nor the enabled noir.png (${shown:-${#states[@]} cards read})"
ok "at start the 24 cards show the face-down picture, greyed, and no face (no 8ball.png)"

is_plain "$LAST_SHOT" $CONGRATS_AREA || fail "the congratulation label is hidden at start (no 'textLabel1')"
ok "the congratulation label's area is plain background at start"

duration=$(read_duration "$LAST_SHOT")
case $duration in
03) ok "the duration editor shows 03" ;;
'') note "the duration editor cannot be read: its start value is not checked" ;;
*) fail "the duration editor shows 03 at start (OCR: '$duration')" ;;
esac

# --- the duration down to 1 s -------------------------------------------------------
click $DURATION_DOWN_XY
click $DURATION_DOWN_XY
sleep 0.3
shot
duration=$(read_duration "$LAST_SHOT")
case $duration in
01) DURATION=1; ok "two clicks on the editor's down arrow: it shows 01" ;;
02 | 03) fail "two clicks on the editor's down arrow give 01 (OCR: '$duration')" ;;
*) DURATION=3; note "the duration editor cannot be read ('$duration'): waits allow 3 s" ;;
esac

# --- a game ---------------------------------------------------------------------------
deal_until_mismatch
# LAST_SHOT is the first screenshot with card 2's face.
after=$(elapsed "$MISMATCH_AT" "$(now)")
[[ $(card_state "$LAST_SHOT" 1) == "${FACE[1]}" ]] ||
    fail "just after the second click both cards are up (card 1 is $(card_state "$LAST_SHOT" 1))"
ok "mismatch: card 1 (${FACE[1]}) and card 2 (${FACE[2]}) are up just after the second click (seen ${after} s after it)"
cp "$LAST_SHOT" "$WORK/mid-game.png"
pgrep -P "$GAME_PID" -x vardel-sound >/dev/null || fail "the first sound starts the sound helper"
ok "the first sound starts the sound helper"

wait_cards $((DURATION + 5)) 1=down 2=down || fail "the mismatched cards turn back (seen: $CARD_SEEN)"
ok "the mismatched cards are face down again $(elapsed "$MISMATCH_AT" "$(now)") s after the click (duration ${DURATION} s)"

# A second, known mismatch; a click on a third card while it shows is ignored.
open_card 1
MISMATCH_AT=$(now)
click_card 2
click_card 3
wait_cards $((4 * WAIT_SCALE)) 1="${FACE[1]}" 2="${FACE[2]}" 3=down ||
    fail "a click on card 3 while a mismatch shows is ignored (seen: $CARD_SEEN)"
MOVES=2 ERRORS=2
ok "a click on card 3 while the mismatch shows is ignored"
wait_cards $((DURATION + 5)) 1=down 2=down 3=down || fail "the second mismatch turns back (seen: $CARD_SEEN)"
ok "the second mismatch turns back"

finish_game
ok "cards 3 and 4 are ${FACE[3]} and ${FACE[4]}: both pairs found in $MOVES moves, $ERRORS errors"
check_congrats 5
cp "$LAST_SHOT" "$WORK/win.png"

# Pairs stay up, also longer than a mismatch would.
sleep $((DURATION + 1))
wait_cards 3 1="${FACE[1]}" 2="${FACE[2]}" 3="${FACE[3]}" 4="${FACE[4]}" ||
    fail "the found pairs stay up (seen: $CARD_SEEN)"
ok "the found pairs stay up"

click_quit
wait_game_exit 10
[[ $GAME_RC == 0 ]] || fail "'Quitter' ends the program with status 0 (got $GAME_RC)"
ok "'Quitter' ends the program with status 0"
