#!/bin/sh
# Runs a benchmark short in a fresh home of its own and passes when it ended with status 0
# after its figures: at least one line naming a target, and the closing line. Timings are not
# judged. Usage: smoke.sh PROGRAM HOME
program="$1"
home="$2"
rm -rf "$home" && mkdir -p "$home" || exit 1
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
out="$home/output.txt"
# Shown as it comes, so that a program that hangs until the test's time-out shows how far it got.
{ "$program" --short 2>&1; echo $? >"$home/status"; } | tee "$out"
status=$(cat "$home/status" 2>/dev/null)
# No status (the pipe cut short, the file empty) counts as a failed run.
[ -n "$status" ] || status=1
if [ "$status" -ne 0 ]; then
  echo "smoke: $program ended with status $status" >&2
  exit 1
fi
if ! grep -qi 'target' "$out"; then
  echo "smoke: $program printed no figures with their targets" >&2
  exit 1
fi
if ! grep -q '^bench: ran to the end' "$out"; then
  echo "smoke: $program did not print its closing line" >&2
  exit 1
fi
