#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, then the
# AddressSanitizer/UndefinedBehaviorSanitizer build with its bounded fuzzer runs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
jobs="${ORVELLE_JOBS:-$(nproc)}"
status=0
for kind in release sanitize; do
  dir="$("$root/scripts/build.sh" "$kind" | tail -n 1)"
  echo "== tests: $kind"
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600 || status=1
done
exit $status
