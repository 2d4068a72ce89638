#!/bin/sh
# Synthesises the game's two sounds into sounds/ with sox:
#   wrong.wav     a short low buzz, for a pair that does not match
#   applause.wav  a few seconds of clapping, for a finished game
# 16-bit 44.1 kHz mono, peaks at -6 dBFS, each ending in 0.4 s of exact zeros:
# an audio output may drop the last ~0.1 s of a sound (QSoundEffect did), so
# that must be silence.
# Repeatable: sox -R fixes its noise seed, -D turns off dither (which would
# also put noise into the silence), and the clap timings come from a fixed
# Park-Miller generator rather than awk's rand(), which differs between awks.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/sounds"
rate=44100
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

command -v sox >/dev/null || { echo "sox is needed (apt-get install sox)" >&2; exit 1; }

# Two slightly detuned, falling square and sawtooth tones beat into a rough
# buzz; the low-pass keeps it from being shrill.
sox -R -D -n -r $rate -c 1 -b 16 "$out/wrong.wav" \
    synth 0.42 square 150-118 synth 0.42 sawtooth mix 157-123 gain -8 \
    lowpass 2200 fade h 0.01 0.42 0.09 gain -n -6 pad 0 0.4

# Applause: three groups of clappers, each an envelope of sharp decaying clap
# bursts applied to its own band of noise, mixed and given a little room.
len=2.6
awk -v rate=$rate -v len=$len -v dir="$tmp" '
function rnd() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 }
BEGIN {
    seed = 20240611
    n = int(len * rate)
    for (c = 0; c < 15; c++) {
        g = c % 3
        period = 1 / (3.6 + 1.6 * rnd())
        stop = 1.7 + 0.8 * rnd()
        for (t = 0.02 + 0.2 * rnd(); t < stop; t += period * (0.85 + 0.3 * rnd())) {
            # Clapping swells for the first 0.15 s and tails off near each stop.
            a = (0.5 + 0.5 * rnd()) * (t < 0.15 ? 0.4 + 4 * t : 1)
            if (stop - t < 0.7) a *= (stop - t) / 0.7
            tau = 0.004 + 0.005 * rnd()
            s0 = int(t * rate)
            for (i = 0; i < 0.045 * rate && s0 + i < n; i++) {
                u = i / rate
                env[g, s0 + i] += a * (u < 0.0008 ? u / 0.0008 : exp(-(u - 0.0008) / tau))
            }
        }
    }
    for (g = 0; g < 3; g++) {
        f = dir "/env" g ".dat"
        printf "; Sample Rate %d\n; Channels 1\n", rate > f
        for (i = 0; i < n; i++)
            printf "%.6f %.5f\n", i / rate, env[g, i] / 3 > f
        close(f)
    }
}'

sox -R -D -n -r $rate -c 3 -e floating-point -b 32 "$tmp/noise.wav" synth $len whitenoise gain -6
# Filtering after the envelope, not before, rounds off each clap's onset click.
set -- 500-1800 900-3500 1800-7000
for g in 0 1 2; do
    band=$1
    shift
    sox -D "$tmp/noise.wav" "$tmp/noise$g.wav" remix $((g + 1))
    sox -D -T "$tmp/env$g.dat" "$tmp/noise$g.wav" -e floating-point -b 32 "$tmp/claps$g.wav" \
        sinc $band
done
# The room tail gets 0.15 s of its own, faded out so it ends before the silence;
# a fast compressor evens out the claps that happen to coincide.
end=$(awk -v len=$len 'BEGIN { print len + 0.15 }')
sox -R -D -m "$tmp/claps0.wav" "$tmp/claps1.wav" "$tmp/claps2.wav" -b 16 "$out/applause.wav" \
    compand 0,0.01 -60,-60,-40,-28,0,-12 0 -90 0 sinc -8000 pad 0 0.15 reverb 25 50 40 fade h 0 $end 0.15 gain -n -6 pad 0 0.4

echo "wrote $out/wrong.wav and $out/applause.wav"
