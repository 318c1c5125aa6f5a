#!/usr/bin/env bash
# Configures and builds one build tree. Usage: build.sh [release|sanitize]
# ORVELLE_JOBS sets the number of parallel jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-release}"
case "$kind" in
  release)
    dir="$root/build/release"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    ;;
  sanitize)
    # clang so that the parser fuzzers (libFuzzer) build in the same tree.
    dir="$root/build/sanitize"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DORVELLE_SANITIZE=ON -DORVELLE_FUZZ=ON >/dev/null
    ;;
  *) echo "usage: $0 [release|sanitize]" >&2; exit 2 ;;
esac
cmake --build "$dir" --parallel "${ORVELLE_JOBS:-$(nproc)}"
echo "$dir"
