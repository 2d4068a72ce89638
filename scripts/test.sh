#!/usr/bin/env bash
# Installs what is missing, builds a normal and a sanitizer tree, and runs every
# test in both. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

status=0
for kind in sanitize release; do
    echo "=== $kind build ==="
    "$root/scripts/build.sh" "$kind"
    dir="$root/build"; [ "$kind" = sanitize ] && dir="$root/build-sanitize"
    echo "=== $kind tests ==="
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" || status=1
done
exit $status
