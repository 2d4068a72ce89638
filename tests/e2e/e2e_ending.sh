#!/usr/bin/env bash
# How the real program ends: broken picture files, a FIFO among them (one
# message box naming the first bad file, no game window, status -1), then
# "Quitter", Escape and a close request from the window manager (status 0).
#
#   bash tests/e2e/e2e_ending.sh path/to/vardel-images
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup ending "$@"
command -v xev >/dev/null || fail "xev is not installed (x11-utils)"

start_display

# Every map of a top-level window, while no window manager runs: it is the
# record that the game window never showed, however briefly.
xev -root -event substructure >"$WORK/maps.log" 2>&1 &
XEV_PID=$!
E2E_PIDS+=("$XEV_PID")
sleep 0.3

# The windows the record saw mapped, in hex.
mapped_windows() {
    awk '/^MapNotify/ { m = 1; next }
         m { if (match($0, /window 0x[0-9a-f]+/)) print substr($0, RSTART + 7, RLENGTH - 7); m = 0 }' \
        "$WORK/maps.log"
}

# break_files KIND FILE...: spoils the FILEs in a fresh copy of the game files.
break_files() {
    local kind=$1 f
    shift
    GAME_DIR=$WORK/game-$((++ROW))
    copy_game_files "$GAME_DIR"
    for f in "$@"; do
        spoil_file "$kind" "$GAME_DIR/images/$f"
    done
}

# The text of the message box WIN, as OCR reads it.
box_text() {
    shot "box-$ROW"
    ocr "$LAST_SHOT" 0 0 "$(convert "$LAST_SHOT" -format %w info:)" "$(convert "$LAST_SHOT" -format %h info:)" 6
}

# Letters, digits and dots only: OCR is loose with quotes and spaces.
squeeze() { tr -cd '[:alnum:].' <<<"$1"; }

# expect_load_error KIND NAME FILE...: FILEs spoilt, the box names NAME.
expect_load_error() {
    local kind=$1 name=$2 what text ids id i
    shift 2
    what="$kind $*"
    break_files "$kind" "$@"
    start_game
    wait_window Vardel 20
    [[ -z $(visible_window Vardel-images) ]] || fail "$what: no game window while the box is up"
    text=$(box_text)
    [[ $(squeeze "$text") == *"$(squeeze "Impossible de charger le fichier '$name'")"* ]] ||
        fail "$what: the box says \"Impossible de charger le fichier '$name'\" (OCR: '$text')"
    # The game window exists by now, unmapped; it stays so while the box is up.
    ids=$(xdotool search --name '^Vardel-images$' 2>/dev/null)
    for i in 1 2 3 4 5; do
        [[ -z $(visible_window Vardel-images) ]] || fail "$what: no game window while the box is up"
        sleep 0.2
    done
    press_key Return
    for ((i = 0; i < 100; i++)); do
        game_running || break
        id=$(visible_window Vardel | head -n 1)
        if [[ -n $id && $id != "$WIN" ]]; then
            WIN=$id
            fail "$what: one box only, but a second one says '$(box_text)'"
        fi
        sleep 0.1
    done
    wait_game_exit 5
    [[ $GAME_RC == 255 ]] || fail "$what: Return closes the box and the program ends with -1 (status $GAME_RC)"
    for id in $ids; do
        mapped_windows | grep -qx "$(printf '0x%x' "$id")" &&
            fail "$what: the 'Vardel-images' window was never mapped (window $id was)"
    done
    ok "$what: one box \"Impossible de charger le fichier '$name'\", no game window, Return, status 255"
}

ROW=0
# First, middle and last in load order, then the other ways to spoil a file.
expect_load_error missing inconnu.png inconnu.png
expect_load_error missing Whiterose.png Whiterose.png
expect_load_error missing Baseball.png Baseball.png
expect_load_error empty Whiterose.png Whiterose.png
expect_load_error truncated Whiterose.png Whiterose.png
expect_load_error text Whiterose.png Whiterose.png
# Opening a FIFO without a writer would wait for ever.
expect_load_error fifo Whiterose.png Whiterose.png
# Only the first failing file is named.
expect_load_error missing Cat.png Cat.png Dog.png

# A map record works at all: the game window, once it shows, is in it.
GAME_DIR=$WORK/game

start_game
wait_window Vardel-images 20
sleep 0.2
mapped_windows | grep -qx "$(printf '0x%x' "$WIN")" || fail "the map record sees the game window's map"
click_quit
wait_game_exit 10
[[ $GAME_RC == 0 ]] || fail "'Quitter' ends the program with status 0 (got $GAME_RC)"
ok "'Quitter': status 0"

start_game
wait_window Vardel-images 20
focus_window
# Without a window manager nobody acts on Alt+F4: the close below comes from
# openbox, not from the program.
xdotool key alt+F4
sleep 0.5
game_running || fail "Alt+F4 without a window manager leaves the program running"
press_key Escape
wait_game_exit 10
[[ $GAME_RC == 0 ]] || fail "Escape ends the program with status 0 (got $GAME_RC)"
ok "Escape: status 0"

stop_helper $XEV_PID # the map record: openbox's frames would fill it
start_window_manager
start_game
wait_window Vardel-images 20
xprop -id "$WIN" WM_PROTOCOLS | grep -q WM_DELETE_WINDOW ||
    fail "the game window takes WM_DELETE_WINDOW requests"
focus_window
# Openbox's Close action sends WM_DELETE_WINDOW to a window that lists it in
# WM_PROTOCOLS (it would kill the client otherwise, and the status would show).
xdotool key alt+F4
wait_game_exit 10
[[ $GAME_RC == 0 ]] || fail "a close request from the window manager ends the program with status 0 (got $GAME_RC)"
grep -qi 'connection.*broke\|XIO' "$WORK/game.err" && fail "the program closed, not killed"
ok "close request (openbox: Alt+F4 → WM_DELETE_WINDOW): status 0"
