#!/usr/bin/env bash
# Configures and builds one tree: scripts/build.sh [release|sanitize]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}

werror=OFF
[ "${CI:-}" = true ] && werror=ON

case "$kind" in
    release)  dir="$root/build";          extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    sanitize) dir="$root/build-sanitize"; extra=(-DCMAKE_BUILD_TYPE=Debug -DVARDEL_SANITIZE=ON) ;;
    *) echo "usage: $0 [release|sanitize]" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$dir" -DVARDEL_WERROR="$werror" "${extra[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
