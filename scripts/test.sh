#!/usr/bin/env bash
# Installs what is missing, builds a normal and a sanitizer tree, and runs every
# test in both. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test

# Qt and the sound server want a private runtime folder. Under su the
# caller's may name one that does not exist: make one of our own then.
if [[ -z ${XDG_RUNTIME_DIR:-} || ! -d $XDG_RUNTIME_DIR ]]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
    export XDG_RUNTIME_DIR
fi

status=0
for kind in sanitize release; do
    echo "=== $kind build ==="
    "$root/scripts/build.sh" "$kind"
    dir="$root/build"; [ "$kind" = sanitize ] && dir="$root/build-sanitize"
    echo "=== $kind tests ==="
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" || status=1
done
exit $status
