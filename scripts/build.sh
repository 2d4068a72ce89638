#!/usr/bin/env bash
# Configures and builds one tree: scripts/build.sh [release|sanitize] [TARGET...]
# Without targets it builds everything: the game, the tests and the benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
shift || true
targets=()
for t in "$@"; do targets+=(--target "$t"); done

werror=OFF
[ "${CI:-}" = true ] && werror=ON

case "$kind" in
    release)  dir="$root/build";          extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    sanitize) dir="$root/build-sanitize"; extra=(-DCMAKE_BUILD_TYPE=Debug -DVARDEL_SANITIZE=ON) ;;
    *) echo "usage: $0 [release|sanitize] [TARGET...]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$dir" -DVARDEL_WERROR="$werror" "${extra[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
