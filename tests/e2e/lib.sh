# shellcheck shell=bash disable=SC2034,SC2120 # variables and options for the scripts that source it
# Shared by the end-to-end checks (tests/e2e/e2e_*.sh): an X display of the
# script's own, a scratch game directory, the game's window, screenshots, card
# faces read back from the screen, and a player that wins a 4-card game.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#   e2e_setup NAME "$@"        # $1 of the script: the built vardel-images
#
# Every check prints one line: "ok   ..." or "FAIL ..."; the first failure ends
# the script with status 1 and keeps its scratch directory for a look
# (E2E_KEEP=1 keeps it in any case).

set -uo pipefail

E2E_REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_NAME=e2e
PROGRAM=
WORK=
GAME_DIR=
GAME_PID=
GAME_RC=
WIN=
E2E_FAILED=0
E2E_PIDS=() # helpers to stop at exit, stopped last first
XVFB_PID=

# --- reporting ----------------------------------------------------------------

ok() { printf 'ok   %s\n' "$*"; }
note() { printf '     %s\n' "$*"; }

fail() {
    E2E_FAILED=1
    printf 'FAIL %s\n' "$*" >&2
    if [[ -n $GAME_PID ]] && ! kill -0 "$GAME_PID" 2>/dev/null; then
        wait "$GAME_PID"
        printf '     the program has ended, status %s\n' "$?" >&2
        GAME_PID=
    fi
    if [[ -n $WORK && -s $WORK/game.err ]]; then
        printf '     last lines of the program'"'"'s stderr:\n' >&2
        tail -n 15 "$WORK/game.err" | sed 's/^/       /' >&2
    fi
    exit 1
}

now() { local t=$EPOCHREALTIME; printf '%s\n' "${t/,/.}"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

# --- set-up and clean-up ------------------------------------------------------

e2e_setup() {
    E2E_NAME=$1
    local program=${2:-}
    [[ -n $program ]] || { echo "usage: $0 path/to/vardel-images" >&2; exit 2; }
    PROGRAM=$(readlink -f -- "$program") && [[ -x $PROGRAM ]] ||
        { echo "$E2E_NAME: error: '$program' is not an executable program" >&2; exit 2; }
    local tool
    for tool in Xvfb xdpyinfo xdotool xwininfo xprop import compare convert tesseract; do
        command -v "$tool" >/dev/null ||
            { echo "$E2E_NAME: error: $tool is not installed (scripts/install-deps.sh)" >&2; exit 2; }
    done

    WORK=$(mktemp -d "${TMPDIR:-/tmp}/vardel-$E2E_NAME.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM HUP
    # The game opens images/ and sounds/ relative to its working directory.
    GAME_DIR=$WORK/game
    copy_game_files "$GAME_DIR"
    load_faces

    export XDG_RUNTIME_DIR=$WORK/runtime
    mkdir "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY PULSE_SERVER QT_QPA_PLATFORMTHEME
    # Nothing outside the test: no session bus (nor one started on demand), no
    # sound server started on demand by a client.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/no-session-bus
    printf 'autospawn = no\n' >"$WORK/pulse-client.conf"
    export PULSE_CLIENTCONFIG=$WORK/pulse-client.conf
    echo "$E2E_NAME: program $PROGRAM, scratch $WORK"
}


# copy_game_files DIR: a copy of images/ and sounds/ of DIR's own, which the
# checks may spoil (links are followed, so the repository's files stay safe).
# Copied from inside DIR, so that DIR's path may be as long as a path can be.
copy_game_files() {
    mkdir -p "$1" && (cd "$1" && cp -RL "$E2E_REPO/images" "$E2E_REPO/sounds" .)
}

# streams_opened [LOG...]: the streams opened on the sound server, as told by
# "pactl subscribe" in LOG (default WORK/pulse-events.log).
streams_opened() {
    cat "${@:-$WORK/pulse-events.log}" | grep -c "'new' on sink-input"
}
# spoil_file KIND PATH: the game file at PATH made missing, empty, cut to its
# first half, plain text, or a FIFO (opened for reading, a FIFO with no writer
# blocks for ever).
spoil_file() {
    local path=$2
    case $1 in
    missing) rm "$path" ;;
    empty) : >"$path" ;;
    truncated) head -c $(($(stat -c %s "$path") / 2)) "$path" >"$path.half" && mv "$path.half" "$path" ;;
    text) printf 'neither a picture nor a sound\n' >"$path" ;;
    fifo) rm "$path" && mkfifo "$path" ;;
    *) fail "no way to spoil a file as '$1'" ;;
    esac
}

e2e_cleanup() {
    local i
    if [[ -n $GAME_PID ]] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill "$GAME_PID" 2>/dev/null
        wait "$GAME_PID" 2>/dev/null
    fi
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${E2E_PIDS[i]}" 2>/dev/null && wait "${E2E_PIDS[i]}" 2>/dev/null
    done
    if [[ -n $XVFB_PID ]]; then
        kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    fi
    if [[ -n $WORK ]]; then
        if ((E2E_FAILED)) || [[ ${E2E_KEEP:-} == 1 ]]; then
            echo "$E2E_NAME: screenshots and logs kept in $WORK" >&2
        else
            rm -rf "$WORK"
        fi
    fi
}

# Stops one helper started by the script and forgets it.
stop_helper() {
    local pid=$1 signal=${2:-TERM} i
    kill "-$signal" "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    for i in "${!E2E_PIDS[@]}"; do
        [[ ${E2E_PIDS[i]} == "$pid" ]] && unset 'E2E_PIDS[i]'
    done
    E2E_PIDS=("${E2E_PIDS[@]}")
}

# An Xvfb on the first display number that is free; parallel runs race for
# numbers, so a number counts as ours only when its lock file names our server.
# -noreset: by default the server resets when its last running client leaves,
# and the reset drops every connection still in its handshake. A program
# starting while an xdotool or the previous program closes would then fail
# with "could not connect to display".
# bench/startup.sh uses it too: it sets WORK and calls it with set -e off.
start_display() {
    local n=$((100 + RANDOM % 400)) attempt i lock
    for ((attempt = 0; attempt < 40; attempt++, n++)); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$WORK/xvfb-$n.log" 2>&1 &
        XVFB_PID=$!
        for ((i = 0; i < 100; i++)); do
            kill -0 "$XVFB_PID" 2>/dev/null || break
            if [[ -S /tmp/.X11-unix/X$n ]] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
                lock=$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)
                if [[ $lock == "$XVFB_PID" ]]; then
                    export DISPLAY=:$n
                    ok "Xvfb on display :$n (1024x768x24)"
                    return 0
                fi
                break
            fi
            sleep 0.1
        done
        kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=
    done
    fail "no free X display for Xvfb (tried 40 numbers)"
}

# Openbox: the only thing that enforces size hints, and it turns Alt+F4 into a
# WM_DELETE_WINDOW request. A config of our own keeps the binding certain.
start_window_manager() {
    command -v openbox >/dev/null || fail "openbox is not installed"
    mkdir -p "$WORK/openbox-home"
    cat >"$WORK/openbox-rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
</openbox_config>
EOF
    local i pid
    HOME=$WORK/openbox-home openbox --sm-disable --config-file "$WORK/openbox-rc.xml" \
        >"$WORK/openbox.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    for ((i = 0; i < 100; i++)); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            ok "openbox manages the display"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "openbox did not start (see $WORK/openbox.log)"
}

# start_sound_server [OPTION...]: a PulseAudio server of our own with one null
# sink, "testsink", the default; its socket lies in our XDG_RUNTIME_DIR, its log
# in WORK/pulseaudio.log. OPTIONs go to pulseaudio. Sets PULSE_PID.
# bench/soundstall.sh uses it too: it sets WORK and calls it with set -e off.
PULSE_PID=
start_sound_server() {
    local tool i
    for tool in pulseaudio pactl; do
        command -v $tool >/dev/null || fail "$tool is not installed (pulseaudio, pulseaudio-utils)"
    done
    mkdir -p "$WORK/pulse-home"
    # Anonymous clients: the game does not share the server's home, hence its
    # cookie. As root it warns that it is not meant to run as root.
    HOME=$WORK/pulse-home pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit \
        --use-pid-file=no --log-target=stderr \
        --load="module-native-protocol-unix auth-anonymous=1" \
        --load="module-null-sink sink_name=testsink" "$@" >"$WORK/pulseaudio.log" 2>&1 &
    PULSE_PID=$!
    E2E_PIDS+=("$PULSE_PID")
    for ((i = 0; i < 100; i++)); do
        pactl info >/dev/null 2>&1 && break
        kill -0 $PULSE_PID 2>/dev/null || fail "pulseaudio starts (see $WORK/pulseaudio.log)"
        sleep 0.1
    done
    pactl info >/dev/null 2>&1 || fail "pulseaudio answers pactl info"
    pactl set-default-sink testsink || fail "testsink is made the default sink"
    ok "pulseaudio with a null sink 'testsink' (socket in $XDG_RUNTIME_DIR/pulse)"
}

# --- the program ----------------------------------------------------------------

# start_game [WRAPPER...]: runs the game in GAME_DIR, output in WORK/game.{out,err}.
start_game() {
    : >"$WORK/game.out"
    : >"$WORK/game.err"
    (cd "$GAME_DIR" && exec "$@" "$PROGRAM" >"$WORK/game.out" 2>"$WORK/game.err") &
    GAME_PID=$!
    GAME_RC=
    WIN=
}

game_running() { [[ -n $GAME_PID ]] && kill -0 "$GAME_PID" 2>/dev/null; }

# wait_game_exit SECONDS: sets GAME_RC, or fails when the program is still running.
wait_game_exit() {
    local limit=$1 i
    for ((i = 0; i < limit * 10; i++)); do
        game_running || break
        sleep 0.1
    done
    game_running && fail "the program is still running $limit s later"
    wait "$GAME_PID"
    GAME_RC=$?
    GAME_PID=
}

# visible_window TITLE: ids of the mapped windows with exactly that title.
visible_window() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null
}

# wait_window TITLE SECONDS: sets WIN; fails early when the program ends.
wait_window() {
    local title=$1 limit=$2 i id
    for ((i = 0; i < limit * 5; i++)); do
        id=$(visible_window "$title" | head -n 1)
        if [[ -n $id ]]; then
            WIN=$id
            return 0
        fi
        if ! game_running; then
            wait "$GAME_PID"
            GAME_RC=$?
            GAME_PID=
            fail "the program ended (status $GAME_RC) before a '$title' window appeared"
        fi
        sleep 0.2
    done
    fail "no '$title' window within $limit s"
}

# Gives WIN the keyboard focus, so that keys sent to it reach Qt.
focus_window() {
    xdotool windowactivate --sync "$WIN" >/dev/null 2>&1 || xdotool windowfocus --sync "$WIN"
    local i
    for ((i = 0; i < 30; i++)); do
        [[ $(xdotool getwindowfocus 2>/dev/null) == "$WIN" ]] && return 0
        sleep 0.1
    done
    fail "window $WIN does not get the focus"
}

# press_key KEY: KEY to WIN, through XTEST once WIN has the focus. Not "key
# --window": when the key ends the window, old xdotool sends the release to the
# dead window and fails, and the server goes on repeating the key into the
# next program's windows.
press_key() {
    focus_window
    xdotool key "$1"
}

# click X Y: a real pointer click at X,Y of WIN's client area.
click() {
    xdotool mousemove --window "$WIN" "$1" "$2" click 1
}

# --- the window's geometry ------------------------------------------------------

# Left and top of card N's 76x76 button in the client area.
CARD_X=(0 4 83 162 242 321 397 473 550 3 83 162 242 321 397 473 549 3 83 162 242 321 397 473 549)
CARD_Y=(0 101 101 101 101 101 101 101 101 180 180 180 180 180 180 180 180 261 261 261 261 261 261 261 261)
NEW_GAME_XY="421 66"
QUIT_XY="560 66"
DURATION_DOWN_XY="137 72"
CONGRATS_AREA="357 10 255 30"

click_card() { click $((CARD_X[$1] + 38)) $((CARD_Y[$1] + 38)); }
click_new_game() { click $NEW_GAME_XY; }
click_quit() { click $QUIT_XY; }

# --- screenshots and pictures -----------------------------------------------------

SHOT_COUNT=0
LAST_SHOT=

# shot [NAME]: the window's client area into WORK/NAME.png; sets LAST_SHOT.
shot() {
    SHOT_COUNT=$((SHOT_COUNT + 1))
    LAST_SHOT=$WORK/${1:-shot-$SHOT_COUNT}.png
    import -window "$WIN" "$LAST_SHOT" 2>/dev/null || fail "no screenshot of window $WIN"
}

# crop SHOT X Y W H OUT
crop() { convert "$1" -crop "$4x$5+$2+$3" +repage "$6"; }

# A picture counts as shown when it differs from the file by less than this;
# the faces differ from one another by 0.1 and more.
SAME_PICTURE=0.02

below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# The 48x48 faces a card can show: every picture of images/ but noir.png, in
# one file so that one command compares a card with all of them.
FACE_NAMES=()
QUANTUM=65535
load_faces() {
    local f files=()
    FACE_NAMES=()
    for f in "$GAME_DIR"/images/*.png; do
        [[ ${f##*/} == noir.png ]] && continue
        FACE_NAMES+=("${f##*/}")
        files+=("$f")
    done
    convert "${files[@]}" "$WORK/faces.miff"
    # The back, where any game directory's path is short enough to open it.
    cp "$GAME_DIR/images/noir.png" "$WORK/back.png"
    QUANTUM=$(convert xc: -format '%[fx:QuantumRange]' info:)
}

# card_states SHOT N...: for each card N, "down" (noir.png unchanged), the name
# of the face file it shows, or "?"; one command for all of them.
card_states() {
    local shot=$1 n args=()
    shift
    for n in "$@"; do
        args+=('(' mpr:shot -crop "50x50+$((CARD_X[n] + 13))+$((CARD_Y[n] + 13))" +repage
            "$WORK/back.png" -compose difference -composite ')'
            '(' "$WORK/faces.miff" null: '(' mpr:shot -crop "48x48+$((CARD_X[n] + 14))+$((CARD_Y[n] + 14))"
            +repage ')' -compose difference -layers composite ')')
    done
    convert "$shot" -write mpr:shot +delete "${args[@]}" -format '%[mean]\n' info: |
        awk -v names="${FACE_NAMES[*]}" -v per=$((${#FACE_NAMES[@]} + 1)) \
            -v same="$(awk -v s=$SAME_PICTURE -v q="$QUANTUM" 'BEGIN { print s * q }')" '
            BEGIN { split(names, name, " ") }
            {
                i = (NR - 1) % per
                if (i == 0) { down = $1 < same; best = 2; which = "?" }
                else if ($1 < best) { best = $1; which = name[i] }
                if (i == per - 1) {
                    state = down ? "down" : (best < same ? which : "?")
                    out = out (out == "" ? "" : " ") state
                }
            }
            END { print out }'
}

card_state() { card_states "$1" "$2"; }

# wait_cards SECONDS N=STATE...: polls screenshots until every card N is in
# STATE ("down", "face" for any face picture, or a file name). Leaves the last
# screenshot in LAST_SHOT and what it showed in SEEN[N] (CARD_SEEN, as text);
# returns 1 on time-out.
SEEN=()
CARD_SEEN=
wait_cards() {
    local limit=$1 deadline want i all cards=() wants=() states=()
    shift
    for want in "$@"; do
        cards+=("${want%%=*}")
        wants+=("${want#*=}")
    done
    deadline=$(awk -v t="$(now)" -v l="$limit" 'BEGIN { printf "%.3f", t + l }')
    while :; do
        shot
        read -r -a states < <(card_states "$LAST_SHOT" "${cards[@]}")
        all=1
        CARD_SEEN=
        for i in "${!cards[@]}"; do
            SEEN[cards[i]]=${states[i]:-none}
            CARD_SEEN+="${cards[i]}=${SEEN[cards[i]]} "
            case ${wants[i]} in
            face) [[ ${SEEN[cards[i]]} != down && ${SEEN[cards[i]]} != "?" && ${SEEN[cards[i]]} != none ]] || all=0 ;;
            *) [[ ${SEEN[cards[i]]} == "${wants[i]}" ]] || all=0 ;;
            esac
        done
        ((all)) && return 0
        awk -v t="$(now)" -v d="$deadline" 'BEGIN { exit !(t < d) }' || return 1
        sleep 0.1
    done
}

# Background colour of the window: a spot where nothing is drawn.
background_colour() { convert "$1" -format '%[pixel:p{620,25}]' info:; }

# is_plain SHOT X Y W H: the area is one colour, the window's background.
is_plain() {
    local shot=$1 tmp=$WORK/area.png colours colour
    crop "$shot" "$2" "$3" "$4" "$5" "$tmp"
    colours=$(convert "$tmp" -format '%k' info:)
    colour=$(convert "$tmp" -format '%[pixel:p{0,0}]' info:)
    [[ $colours == 1 && $colour == "$(background_colour "$shot")" ]]
}

# ocr SHOT X Y W H [PSM]: French text read from an enlarged grey crop.
ocr() {
    local tmp=$WORK/ocr.png
    convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -resize 400% \
        -bordercolor white -border 20 "$tmp"
    tesseract "$tmp" - -l fra --psm "${6:-7}" 2>/dev/null | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

# The duration editor's digits. While it has the focus they are drawn white on
# the selection colour: fill everything around the selection, then negate.
read_duration() {
    local shot=$1 tmp=$WORK/duration.png text
    text=$(ocr "$shot" 87 52 42 26 | tr -cd '0-9')
    if [[ -z $text ]]; then
        convert "$shot" -crop 42x26+87+52 +repage -colorspace Gray -threshold 75% \
            -fill black -draw 'color 0,0 floodfill' -negate -resize 400% \
            -bordercolor white -border 20 "$tmp"
        text=$(tesseract "$tmp" - --psm 7 -c tessedit_char_whitelist=0123456789 2>/dev/null | tr -cd '0-9')
    fi
    echo "$text"
}

# --- a player -------------------------------------------------------------------

# Learnt faces of cards 1-4 and the running score of the current game.
FACE=()
MOVES=0
ERRORS=0
MISMATCH_AT=
WIN_AT=
DEAL_SECOND=
WAIT_SCALE=${WAIT_SCALE:-1} # valgrind: everything is slower

# new_four_card_game: "Nouvelle partie" (4 cards is the start value), then the
# four cards in play show noir.png unchanged.
new_four_card_game() {
    # The deal is seeded with the time in seconds: a new second, a new deal.
    while [[ -n $DEAL_SECOND && $(date +%s) == "$DEAL_SECOND" ]]; do sleep 0.1; done
    DEAL_SECOND=$(date +%s)
    click_new_game
    wait_cards $((5 * WAIT_SCALE)) 1=down 2=down 3=down 4=down ||
        fail "after 'Nouvelle partie' cards 1-4 show noir.png (seen: $CARD_SEEN)"
    FACE=()
    MOVES=0
    ERRORS=0
}

# open_card N: clicks card N and learns its face from the screen.
open_card() {
    click_card "$1"
    wait_cards $((4 * WAIT_SCALE)) "$1=face" || fail "card $1 shows a face once clicked (seen: $CARD_SEEN)"
    FACE[$1]=${SEEN[$1]}
}

# deal_until_mismatch: new games until cards 1 and 2 differ (2 in 3 deals do),
# then opens them. Returns right after the mismatch is on screen; MISMATCH_AT
# is the time of the second click.
deal_until_mismatch() {
    local deal
    for ((deal = 1; deal <= 12; deal++)); do
        new_four_card_game
        open_card 1
        MISMATCH_AT=$(now)
        open_card 2
        MOVES=1
        if [[ ${FACE[1]} != "${FACE[2]}" ]]; then
            ERRORS=1
            note "deal $deal: card 1 is ${FACE[1]}, card 2 is ${FACE[2]}"
            return 0
        fi
        note "deal $deal: cards 1 and 2 are a pair (${FACE[1]}); dealing again for a mismatch"
    done
    fail "12 deals in a row gave cards 1 and 2 the same face"
}

# mismatch_again: opens cards 1 and 2 again (a known mismatch), once they are
# face down.
mismatch_again() {
    wait_cards $((10 * WAIT_SCALE)) 1=down 2=down || fail "cards 1 and 2 turn back (seen: $CARD_SEEN)"
    open_card 1
    MISMATCH_AT=$(now)
    open_card 2
    MOVES=$((MOVES + 1))
    ERRORS=$((ERRORS + 1))
}

# finish_game [PAUSE]: after a mismatch of cards 1 and 2, waits for them to
# turn back and wins: card 3 with its partner, then the other two. PAUSE
# seconds before the winning click. WIN_AT is the time of the winning click.
finish_game() {
    local pause=${1:-0} partner other
    wait_cards $((10 * WAIT_SCALE)) 1=down 2=down || fail "cards 1 and 2 turn back (seen: $CARD_SEEN)"
    open_card 3
    if [[ ${FACE[3]} == "${FACE[1]}" ]]; then
        partner=1 other=2
    elif [[ ${FACE[3]} == "${FACE[2]}" ]]; then
        partner=2 other=1
    else
        fail "card 3 (${FACE[3]}) matches card 1 (${FACE[1]}) or card 2 (${FACE[2]})"
    fi
    open_card $partner
    MOVES=$((MOVES + 1))
    open_card $other
    sleep "$pause"
    WIN_AT=$(now)
    open_card 4
    MOVES=$((MOVES + 1))
    [[ ${FACE[4]} == "${FACE[$other]}" ]] ||
        fail "card 4 (${FACE[4]}) matches card $other (${FACE[$other]})"
}

# expected_congrats: the line the label must show for MOVES and ERRORS.
expected_congrats() {
    local word=erreur
    ((ERRORS > 1)) && word=erreurs
    echo "Bravo !! Gagné en $MOVES coups et $ERRORS $word"
}

# check_congrats SECONDS: the label shows up, and reads as expected_congrats
# when OCR can read it; leaves the screenshot in LAST_SHOT.
check_congrats() {
    local limit=$1 i text want
    want=$(expected_congrats)
    for ((i = 0; i < limit * 5; i++)); do
        shot
        is_plain "$LAST_SHOT" $CONGRATS_AREA || break
        sleep 0.2
    done
    is_plain "$LAST_SHOT" $CONGRATS_AREA && fail "the congratulation label appears at the win"
    ok "the congratulation label appears at the win"
    text=$(ocr "$LAST_SHOT" $CONGRATS_AREA)
    if [[ $text != *Bravo* ]]; then
        note "OCR cannot read the label ('$text'): only its appearance was checked"
        return 0
    fi
    # Tesseract may drop or add a space; the words and numbers must be there.
    if [[ ${text// /} == "${want// /}" ]]; then
        ok "the label reads '$text'"
    else
        fail "the label reads '$want' (OCR: '$text')"
    fi
}

# --- many runs side by side --------------------------------------------------------
# For faults that show once in some tens or hundreds of runs: workers that run
# side by side, each with a sound server of its own (a server's news of one
# worker's streams would reach the others' programs too).

# start_worker N: in a worker, its own WORK (WORK/worker-N), game directory,
# runtime folder and sound server, whose events go to WORK/pulse-events.log.
start_worker() {
    WORK=$WORK/worker-$1
    GAME_DIR=$WORK/game
    export XDG_RUNTIME_DIR=$WORK/runtime
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    copy_game_files "$GAME_DIR"
    E2E_PIDS=()
    trap 'kill "$GAME_PID" "${E2E_PIDS[@]}" "$XVFB_PID" 2>/dev/null' EXIT
    start_sound_server >/dev/null
    pactl subscribe >"$WORK/pulse-events.log" 2>&1 &
    E2E_PIDS+=($!)
}

# run_workers RUNS WORKERS FUNCTION: "FUNCTION N COUNT" for each worker N,
# COUNT its share of RUNS, side by side; each writes a line "run STATUS ..."
# for each of its runs to its runs.txt, and keeps what a failed run printed in
# its *-RUN.err. Gathers the lines in WORK/runs.txt and fails unless all RUNS
# came; sets STREAMS, the streams that the workers' servers opened.
STREAMS=0
run_workers() {
    local runs=$1 workers=$2 function=$3 w pid pids=() done_runs
    for ((w = 1; w <= workers; w++)); do
        "$function" "$w" $(((runs + workers - w) / workers)) >"$WORK/worker-$w.log" 2>&1 &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do
        wait "$pid" || true
    done
    cat "$WORK"/worker-*/runs.txt >"$WORK/runs.txt" 2>/dev/null
    done_runs=$(wc -l <"$WORK/runs.txt")
    ((done_runs == runs)) || {
        tail -n 20 "$WORK"/worker-*.log >&2
        fail "all $runs runs ended (only $done_runs did; see the workers' logs above)"
    }
    STREAMS=$(streams_opened "$WORK"/worker-*/pulse-events.log)
}

# check_runs WHAT: fails when a run's STATUS is not 0, naming each such run
# with the last lines it printed; WHAT says what every run must do.
check_runs() {
    local bad f
    bad=$(awk '$2 != "0"' "$WORK/runs.txt")
    [[ -z $bad ]] && return 0
    note "runs that did not end as they must (run status ...):"
    sed 's/^/       /' <<<"$bad" >&2
    for f in "$WORK"/worker-*/*-*.err; do
        [[ -e $f ]] || continue
        note "$f:"
        tail -n 3 "$f" | sed 's/^/       | /' >&2
    done
    fail "$1 ($(wc -l <<<"$bad") of $(wc -l <"$WORK/runs.txt") did not)"
}
