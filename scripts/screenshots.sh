#!/usr/bin/env bash
# Saves the client's main screens, signed in to the demo device, as PNG files (480x800) under
# docs/screenshots/ (or the folder given), under a virtual X display. Installs what is missing
# and builds first, unless ORVELLE_BUILD_DIR names a built tree. Screens not built yet are
# skipped. Usage: screenshots.sh [OUTPUT_FOLDER [SHOT ...]]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -n "${ORVELLE_BUILD_DIR:-}" ]; then
  dir="$(cd "$ORVELLE_BUILD_DIR" && pwd)" # absolute: HOME and the XDG folders are made under it
else
  "$root/scripts/setup.sh"
  dir="$("$root/scripts/build.sh" release | tail -n 1)"
fi
out="${1:-$root/docs/screenshots}"
[ $# -gt 0 ] && shift
mkdir -p "$out"

# The client's account store, settings and caches stay in a folder of this run.
work="$(mktemp -d "$dir/screenshots.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
export XDG_DATA_HOME="$work/home/.local/share"
export XDG_CONFIG_HOME="$work/home/.config"
export XDG_CACHE_HOME="$work/home/.cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset ORVELLE_DB_PASSPHRASE
export QT_QPA_PLATFORM=xcb
# Songs and videos play without a sound card: GStreamer's automatic sink falls back to its
# null sink once the real ones are ranked out.
export GST_PLUGIN_FEATURE_RANK="pulsesink:NONE,alsasink:NONE,pipewiresink:NONE,osssink:NONE,oss4sink:NONE,jackaudiosink:NONE"
export QT_MEDIA_BACKEND=gstreamer

xvfb-run -a -s "-screen 0 480x800x24" "$dir/tests/orvelle-screenshots" "$out" "$@"
