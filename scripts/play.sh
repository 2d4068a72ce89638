#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from the repository root,
# where it finds images/ and sounds/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" play
# The game alone; its sound helper is built with it. The tests wait for test.sh.
"$root/scripts/build.sh" release vardel-images
cd "$root"
exec "$root/build/vardel-images" "$@"
