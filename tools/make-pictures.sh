#!/bin/sh
# Regenerates the card pictures in images/ with tools/makepictures.
# Needs the Qt 6 development files and fonts-noto-color-emoji.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-tools/makepictures"
font=/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf

[ -f "$font" ] || { echo "missing $font (apt-get install fonts-noto-color-emoji)" >&2; exit 1; }

cmake -S "$root/tools/makepictures" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target makepictures
QT_QPA_PLATFORM=offscreen "$build/makepictures" "$root/images" "$font"
echo "wrote $(ls "$root"/images/*.png | wc -l) pictures to $root/images"
