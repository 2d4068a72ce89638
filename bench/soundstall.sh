#!/usr/bin/env bash
# Longest stall of the game's GUI thread when it plays a sound
# (bench/soundstall), once with a PulseAudio server of our own on a null sink
# and once with no sound server reachable. Prints figures only: exits 0 whether
# or not the aim is met, non-zero only when something could not be run.
#
#   bench/soundstall.sh [BUILD_DIR]      (default: build at the repository root)
set -euo pipefail
export LC_ALL=C

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$repo/build}
build=$(cd "$build" 2>/dev/null && pwd) || { echo "soundstall: error: no build directory '${1:-$repo/build}'" >&2; exit 2; }

prog=$build/sound-stall
[[ -x $prog ]] || { echo "soundstall: error: $prog not built (cmake --build $build)" >&2; exit 2; }
[[ -x $build/vardel-sound ]] || { echo "soundstall: error: no sound helper beside $prog" >&2; exit 2; }
for t in pulseaudio pactl timeout; do
    command -v "$t" >/dev/null || { echo "soundstall: error: $t not installed" >&2; exit 2; }
done
[[ -d $repo/images && -d $repo/sounds ]] || { echo "soundstall: error: images/ or sounds/ missing in $repo" >&2; exit 2; }

# The e2e checks' sound server: start_sound_server.
# shellcheck source=SCRIPTDIR/../tests/e2e/lib.sh
source "$repo/tests/e2e/lib.sh"

limit_s=120 # one run takes about 15 s
work=$(mktemp -d /tmp/vardel-soundstall.XXXXXX)
prog_pid=
cleanup() {
    set +e # a process ended by a signal must not stop the cleanup
    # timeout passes the signal on to the program.
    [[ -n $prog_pid ]] && kill "$prog_pid" 2>/dev/null && wait "$prog_pid" 2>/dev/null
    [[ -n $PULSE_PID ]] && kill "$PULSE_PID" 2>/dev/null && wait "$PULSE_PID" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The game reads images/ and sounds/ from its working directory.
cp -RL "$repo/images" "$repo/sounds" "$work/"
mkdir -m 700 "$work/runtime"

export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
# No session bus: libdbus would otherwise try to start one.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
unset PULSE_SERVER
# Never let a client start a server of its own in the middle of a run.
printf 'autospawn = no\n' >"$work/with-server.conf"
printf 'autospawn = no\ndefault-server = unix:%s/no-server\n' "$work" >"$work/without-server.conf"

# run_stall NAME: runs the program, keeps its figures in $work/NAME.out.
run_stall() {
    local name=$1 status=0
    (cd "$work" && exec timeout "$limit_s" "$prog" >"$work/$name.out" 2>"$work/$name.err") &
    prog_pid=$!
    wait "$prog_pid" || status=$?
    prog_pid=
    if ((status != 0)); then
        echo "soundstall: error: sound-stall ($name) exited with status $status" >&2
        tail -n 5 "$work/$name.err" >&2
        exit 4
    fi
}

# A server of our own on a null sink, in $work; it logs each stream it
# creates at level info. lib.sh is written for scripts without set -e, and
# exits with status 1 when the server does not start.
export PULSE_CLIENTCONFIG=$work/with-server.conf
WORK=$work
set +e
start_sound_server --log-level=info >/dev/null
set -e
run_stall with
kill "$PULSE_PID" && wait "$PULSE_PID" 2>/dev/null || true
PULSE_PID=

export PULSE_CLIENTCONFIG=$work/without-server.conf
run_stall without

# figure NAME KEY: the value of one line of the program's output.
figure() {
    awk -v key="$2" '$1 == key { print $2; found = 1 } END { exit !found }' "$work/$1.out" ||
        { echo "soundstall: error: no '$2' figure from sound-stall ($1)" >&2; exit 4; }
}
keys=(first later median baseline)
declare -A figures
for name in with without; do
    for key in "${keys[@]}"; do
        figures[$name.$key]=$(figure "$name" "$key")
    done
done
# Each play opens a stream on the null sink, which the server logs.
streams=$(grep -c 'Created input .* on testsink' "$work/pulseaudio.log" || true)

head -n 1 "$work/with.out"
printf '%-15s %9s %9s %9s %9s\n' "" "${keys[@]}"
for name in with without; do
    printf '%-15s %9s %9s %9s %9s\n' "$name server" "${figures[$name.first]}" \
        "${figures[$name.later]}" "${figures[$name.median]}" "${figures[$name.baseline]}"
done
echo "first: the first mismatch; later, median: of the later ones; baseline: quiet, before any sound"
echo "streams the server played on its null sink: $streams"
((streams > 0)) || echo "soundstall: warning: the server played nothing: the run with it was silent" >&2
echo "aim: no GUI-thread stall over 4 ms at any sound"
