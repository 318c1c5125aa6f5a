#!/usr/bin/env bash
# Installs what is missing, builds and starts the client.
#   run.sh                 the demo: the fake device and portal with their demo library, and the
#                          client signed in to them; its data stays in a fresh folder of its own
#   run.sh --device [...]  the client alone, for a real device (further arguments go to it)
# With ORVELLE_BUILD_DIR set, the built tree there is used as it is: no install, no build.
# With ORVELLE_CLIENT set, that program is the client (an installed one, say), not the tree's.
# Ctrl+Q in the client, Ctrl+C or SIGTERM to this script end the client and the fake together.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -n "${ORVELLE_BUILD_DIR:-}" ]; then
  dir="$(cd "$ORVELLE_BUILD_DIR" && pwd)" # absolute: HOME and the XDG folders are made under it
else
  "$root/scripts/setup.sh"
  dir="$("$root/scripts/build.sh" release | tail -n 1)"
fi
client="${ORVELLE_CLIENT:-$dir/src/app/orvelle}"

if [ "${1:-}" = "--device" ]; then
  shift
  exec "$client" "$@"
fi
if [ $# -gt 0 ]; then
  echo "usage: $0 [--device [client arguments]]" >&2
  exit 2
fi

fake="$dir/tests/orvelle-fake-device"
demo="$(mktemp -d "$dir/demo.XXXXXX")"
fake_pid=""
client_pid=""

stop() {
  trap - EXIT INT TERM
  for pid in $client_pid $fake_pid; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in $client_pid $fake_pid; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$demo"
}
trap stop EXIT
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM

# Everything the two programs keep (the account store, settings, caches, GStreamer's and the
# fonts' caches, downloaded documents) lands in the demo folder, never in the user's.
# The X server's cookie is found by the user's home unless named.
if [ -z "${XAUTHORITY:-}" ] && [ -f "${HOME:-}/.Xauthority" ]; then
  export XAUTHORITY="$HOME/.Xauthority"
fi
export HOME="$demo/home"
export XDG_DATA_HOME="$demo/home/.local/share"
export XDG_CONFIG_HOME="$demo/home/.config"
export XDG_CACHE_HOME="$demo/home/.cache"
unset ORVELLE_DB_PASSPHRASE
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
# A desktop session's runtime folder holds its display and sound sockets: kept when there is one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$demo/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# The fake writes the account store where the client looks for it: the silent sign-in at
# start finds the demo account.
"$fake" --quiet --ca-out "$demo/ca.pem" --account-store "$XDG_DATA_HOME/Orvelle/marvoss.db" \
  >"$demo/fake-device.log" 2>&1 &
fake_pid=$!
for _ in $(seq 1 300); do
  grep -q '^Start the client' "$demo/fake-device.log" 2>/dev/null && break
  if ! kill -0 "$fake_pid" 2>/dev/null; then
    cat "$demo/fake-device.log" >&2
    echo "run.sh: the fake device did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q '^Start the client' "$demo/fake-device.log"; then
  echo "run.sh: the fake device did not start in time" >&2
  exit 1
fi
grep -E '^(Fake|Sign in)' "$demo/fake-device.log"

# The portal's CA is trusted only through the client's CA setting.
ORVELLE_CA_FILE="$demo/ca.pem" "$client" &
client_pid=$!

# Whichever ends first, the other follows.
status=0
wait -n "$client_pid" "$fake_pid" || status=$?
exit "$status"
