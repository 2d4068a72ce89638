#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from the repository root,
# where it finds images/ and sounds/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" play
"$root/scripts/build.sh" release
cd "$root"
exec "$root/build/vardel-images" "$@"
