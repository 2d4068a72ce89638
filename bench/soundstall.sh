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

limit_s=120 # one run takes about 15 s
work=$(mktemp -d /tmp/vardel-soundstall.XXXXXX)
pulse_pid=
prog_pid=
cleanup() {
    set +e # a process ended by a signal must not stop the cleanup
    # timeout passes the signal on to the program.
    [[ -n $prog_pid ]] && kill "$prog_pid" 2>/dev/null && wait "$prog_pid" 2>/dev/null
    [[ -n $pulse_pid ]] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The game reads images/ and sounds/ from its working directory.
cp -RL "$repo/images" "$repo/sounds" "$work/"
mkdir -m 700 "$work/runtime" "$work/pulse-home"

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

# A server of our own, with anonymous clients: the program does not share the
# server's home, hence its cookie.
export PULSE_CLIENTCONFIG=$work/with-server.conf
HOME=$work/pulse-home pulseaudio --daemonize=no -n --exit-idle-time=-1 --disallow-exit \
    --use-pid-file=no --log-target=stderr --log-level=info \
    --load="module-native-protocol-unix auth-anonymous=1" \
    --load="module-null-sink sink_name=testsink" >"$work/pulseaudio.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    kill -0 "$pulse_pid" 2>/dev/null || { echo "soundstall: error: pulseaudio did not start" >&2; cat "$work/pulseaudio.log" >&2; exit 3; }
    sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "soundstall: error: pulseaudio does not answer" >&2; exit 3; }
pactl set-default-sink testsink || { echo "soundstall: error: no null sink" >&2; exit 3; }
run_stall with
kill "$pulse_pid" && wait "$pulse_pid" 2>/dev/null || true
pulse_pid=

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
