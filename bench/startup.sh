#!/usr/bin/env bash
# Start-up time, peak memory and instructions to the first paint of the game
# against a bare dialog of the same shape (bench/baredialog) and against that
# dialog doing the game's required start-up work (bench/bareworkdialog), which
# the aim is set by. Prints figures only: exits 0 whether or not the aim is
# met, non-zero only when a program could not be run or measured.
#
#   bench/startup.sh [BUILD_DIR]      (default: build at the repository root)
#   RUNS=N          measured runs of each program (default 7), after one warm-up each
#   INSTRUCTIONS=0  skips the instruction counts (one callgrind run of each)
set -euo pipefail
export LC_ALL=C # EPOCHREALTIME must use a dot

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$repo/build}
build=$(cd "$build" 2>/dev/null && pwd) || { echo "startup: error: no build directory '${1:-$repo/build}'" >&2; exit 2; }
runs=${RUNS:-7}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "startup: error: RUNS must be a positive number" >&2; exit 2; }
instructions=${INSTRUCTIONS:-1}
[[ $instructions == [01] ]] || { echo "startup: error: INSTRUCTIONS must be 0 or 1" >&2; exit 2; }

# The aims: the game against bare-work-dialog, which does only the start-up
# work the game must do. Each is set above what the same program varies by
# from run to run, so that a ratio over it is cost and not noise.
instructions_aim=1.01 # callgrind repeats a count within 0.3 %
memory_aim=1.02       # a median of 7 peak RSS figures repeats within 0.8 %

bare=$build/bench/bare-dialog
work=$build/bench/bare-work-dialog
game=$build/vardel-images
firstpaint=$build/bench/libfirstpaint.so
tools=(Xvfb xdpyinfo xev xdotool /usr/bin/time)
for p in "$bare" "$work" "$game"; do
    [[ -x $p ]] || { echo "startup: error: $p not built (cmake --build $build)" >&2; exit 2; }
done
if ((instructions)); then
    tools+=(valgrind)
    [[ -f $firstpaint ]] || { echo "startup: error: $firstpaint not built (cmake --build $build)" >&2; exit 2; }
fi
for t in "${tools[@]}"; do
    command -v "$t" >/dev/null || { echo "startup: error: $t not installed" >&2; exit 2; }
done
[[ -d $repo/images && -d $repo/sounds ]] || { echo "startup: error: images/ or sounds/ missing in $repo" >&2; exit 2; }

# The e2e checks' display and game files: start_display, copy_game_files.
# shellcheck source=SCRIPTDIR/../tests/e2e/lib.sh
source "$repo/tests/e2e/lib.sh"

scratch=$(mktemp -d /tmp/vardel-startup.XXXXXX)
xev_pid=
callgrind_pid=
cleanup() {
    set +e # a process ended by a signal must not stop the cleanup
    # timeout passes the signal on to valgrind.
    [[ -n $callgrind_pid ]] && kill "$callgrind_pid" 2>/dev/null && wait "$callgrind_pid" 2>/dev/null
    [[ -n $xev_pid ]] && kill "$xev_pid" 2>/dev/null
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The game reads images/ and sounds/ from its working directory.
copy_game_files "$scratch"
mkdir -m 700 "$scratch/runtime"

# A display of our own; lib.sh is written for scripts without set -e, and
# exits with status 1 when no display could be had.
WORK=$scratch
set +e
start_display >/dev/null
set -e

export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch/runtime
unset PULSE_SERVER
# No sound server: never let a PulseAudio client start one in the middle of a run.
printf 'autospawn = no\n' >"$scratch/pulse-client.conf"
export PULSE_CLIENTCONFIG=$scratch/pulse-client.conf

# There is no window manager, so top-level windows are children of the root
# and their MapNotify reaches a root listener at once. xev flushes after each
# event; reading its output stamps the map within a fraction of a millisecond,
# where xdotool search --sync only looks every half second.
exec {xev_fd}< <(exec xev -display "$DISPLAY" -root -event substructure 2>/dev/null)
xev_pid=$!
sleep 0.3 # let xev select its events before the first program starts

ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# run_once PROGRAM TITLE: sets start_us and rss_kib, or returns 1.
run_once() {
    local prog=$1 title=$2 stats=$scratch/time.txt log=$scratch/program.log
    local line win='' t0 t1 tpid child status
    while read -r -t 0.02 -u "$xev_fd" line; do :; done # events of the previous run
    rm -f "$stats"
    t0=${EPOCHREALTIME/./}
    (cd "$scratch" && exec /usr/bin/time -v -o "$stats" "$prog" >"$log" 2>&1) &
    tpid=$!
    while :; do
        if ! read -r -t 0.25 -u "$xev_fd" line; then
            if ! kill -0 "$tpid" 2>/dev/null; then
                echo "startup: error: $(basename "$prog") exited before showing '$title'" >&2
                tail -n 5 "$log" >&2
                return 1
            fi
            if (( ${EPOCHREALTIME/./} - t0 > 30000000 )); then
                echo "startup: error: no '$title' window after 30 s" >&2
                break
            fi
            continue
        fi
        [[ $line == MapNotify* ]] || continue
        t1=${EPOCHREALTIME/./}
        read -r -u "$xev_fd" line # "event 0x.., window 0x.., override .."
        line=${line#*, window }
        win=${line%%,*}
        if [[ $(xdotool getwindowname "$win" 2>/dev/null) == "$title" ]]; then
            break
        fi
        win=
    done
    if [[ -n $win ]]; then
        timeout 5 xdotool windowfocus --sync "$win" key Escape 2>/dev/null || true
    fi
    for _ in $(seq 100); do
        kill -0 "$tpid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$tpid" 2>/dev/null; then
        echo "startup: warning: $(basename "$prog") still running 5 s later; killed" >&2
        # /usr/bin/time is the parent: end its one child, and time reports it.
        child=$(ps -o pid= --ppid "$tpid" | tr -d ' ')
        [[ -n $child ]] && kill "$child" 2>/dev/null
        sleep 0.5
        [[ -n $child ]] && kill -KILL "$child" 2>/dev/null
    fi
    wait "$tpid" 2>/dev/null || true
    [[ -n $win ]] || return 1
    start_us=$((t1 - t0))
    rss_kib=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$stats")
    status=$(awk -F': ' '/Exit status/ { print $2 }' "$stats")
    [[ $status == 0 ]] || echo "startup: warning: $(basename "$prog") exited with status ${status:-?} after Escape" >&2
    [[ -n $rss_kib ]] || { echo "startup: error: no memory figure from /usr/bin/time" >&2; return 1; }
}

# count_instructions PROGRAM: sets instr, the instructions the program runs
# before it first flushes a window to the display, or returns 1. The preload
# ends the program there. No session bus: libdbus would start one otherwise.
count_instructions() {
    local prog=$1 log=$scratch/callgrind.log status=0
    (cd "$scratch" && DBUS_SESSION_BUS_ADDRESS=unix:path=$scratch/no-bus LD_PRELOAD=$firstpaint \
        exec timeout "$callgrind_limit_s" valgrind --tool=callgrind \
        --callgrind-out-file="$scratch/callgrind.out" "$prog" >"$log" 2>&1) &
    callgrind_pid=$!
    wait "$callgrind_pid" || status=$?
    callgrind_pid=
    if ((status != 0)); then
        echo "startup: error: $(basename "$prog") under callgrind did not reach its first paint (status $status)" >&2
        tail -n 5 "$log" >&2
        return 1
    fi
    instr=$(awk '/Collected :/ { print $NF }' "$log")
    [[ $instr =~ ^[0-9]+$ ]] || { echo "startup: error: no instruction count from callgrind" >&2; return 1; }
}
callgrind_limit_s=300

names=(bare work game)
progs=("$bare" "$work" "$game")
titles=("Bare dialog" "Bare dialog with work" "Vardel-images")
declare -A start_times rss

# One unmeasured run of each fills the page cache and the font cache.
for k in "${!names[@]}"; do
    run_once "${progs[k]}" "${titles[k]}" || exit 4
done
for ((r = 1; r <= runs; r++)); do
    for k in "${!names[@]}"; do
        run_once "${progs[k]}" "${titles[k]}" || exit 4
        start_times[${names[k]}]+="$start_us "
        rss[${names[k]}]+="$rss_kib "
    done
done
declare -A instrs
if ((instructions)); then
    for k in "${!names[@]}"; do
        count_instructions "${progs[k]}" || exit 4
        instrs[${names[k]}]=$instr
    done
fi

printf 'Start-up: exec to window mapped (Xvfb %s, %s runs each, alternating)\n' "$DISPLAY" "$runs"
declare -A med_t med_m
for k in "${!names[@]}"; do
    name=${names[k]}
    med_t[$name]=$(tr ' ' '\n' <<<"${start_times[$name]}" | grep . | median)
    med_m[$name]=$(tr ' ' '\n' <<<"${rss[$name]}" | grep . | median)
    list_t=
    for v in ${start_times[$name]}; do list_t+="$(ms "$v") "; done
    printf '%-5s %-22s median %7s ms  %8s KiB peak RSS\n' "$name" "$(basename "${progs[k]}")" \
        "$(ms "${med_t[$name]}")" "${med_m[$name]}"
    printf '      runs (ms):  %s\n' "$list_t"
    printf '      runs (KiB): %s\n' "${rss[$name]}"
done
if ((instructions)); then
    echo "Instructions to the first paint (callgrind, one run each)"
    for k in "${!names[@]}"; do
        printf '%-5s %-22s %12s\n' "${names[k]}" "$(basename "${progs[k]}")" "${instrs[${names[k]}]}"
    done
else
    echo "Instructions to the first paint: skipped (INSTRUCTIONS=0)"
fi
# ratios NAME: the game's start-up, peak memory and instructions over NAME's.
ratios() {
    awk -v gt="${med_t[game]}" -v bt="${med_t[$1]}" -v gm="${med_m[game]}" -v bm="${med_m[$1]}" \
        -v gi="${instrs[game]:-}" -v bi="${instrs[$1]:-}" 'BEGIN {
        printf "start-up %.3f, peak memory %.3f", gt / bt, gm / bm
        if (bi != "") printf ", instructions %.3f", gi / bi
        printf "\n"
    }'
}
printf 'game/bare (information, Qt plus the work): %s\n' "$(ratios bare)"
printf 'game/work (the aim):                       %s\n' "$(ratios work)"
printf 'aim: instructions to the first paint within %s of bare-work-dialog (callgrind repeats within 0.3 %%),\n' "$instructions_aim"
printf '     peak memory within %s (a median repeats within 0.8 %%); start-up is reported, not aimed at:\n' "$memory_aim"
echo "     one program's start-up varies by 10 % and more from run to run on this machine"
