#!/usr/bin/env bash
# Installs the Debian packages that a task needs:
#   scripts/install-deps.sh play   building and running the game
#   scripts/install-deps.sh test   that, and every test and benchmark tool
# Idempotent: when every package is already installed, apt is not touched.
set -euo pipefail

# make: cmake's default generator needs it, and cmake only recommends it
play=(cmake make g++ qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev)
testing=(
    # end-to-end checks: X server, window manager, input, screenshots, OCR
    xvfb openbox xdotool x11-utils imagemagick tesseract-ocr tesseract-ocr-fra
    # real-sound checks
    pulseaudio pulseaudio-utils sox
    # fonts the window's texts are fitted in by the tests
    fonts-dejavu-core fonts-urw-base35 fonts-cantarell fonts-liberation2
    # leak check of a whole game; the benchmark's peak memory and instruction counts
    valgrind time
)

case ${1:-} in
    play) packages=("${play[@]}") ;;
    test) packages=("${play[@]}" "${testing[@]}") ;;
    *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "install-deps: missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: error: installing packages needs root; run this script as root (or install them yourself)." >&2
    exit 1
fi
if ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps: error: apt-get not found; this script expects Debian 12." >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! apt-get update -q; then
    echo "install-deps: error: 'apt-get update' failed; is a Debian package source reachable?" >&2
    exit 1
fi
if ! apt-get install -y -q --no-install-recommends "${missing[@]}"; then
    echo "install-deps: error: could not install: ${missing[*]} (no package source offers them?)" >&2
    exit 1
fi
