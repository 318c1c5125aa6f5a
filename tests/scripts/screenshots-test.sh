#!/bin/sh
# The screenshot driver runs through every shot against the demo (offscreen here): it ends
# well, every file it says it saved is a PNG, the home screen's is the phone's 480x800, and
# the screens it skips are only those not registered.
#   usage: screenshots-test.sh DRIVER
driver="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_CACHE_HOME="$work/home/.cache" "$driver" "$work/out" >"$work/log" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the driver ended with $status"

saved="$(sed -n 's/^saved //p' "$work/log")"
echo "$saved" | grep -q '/home\.png$' || fail "no home screen saved"
for file in $saved; do
    [ "$(od -An -tx1 -N8 "$file" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$file is no PNG"
done
# The width and height of the PNG header, big-endian, from byte 16.
size="$(od -An -tu1 -j16 -N8 "$work/out/home.png" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')"
[ "$size" = 480x800 ] || fail "home.png is $size, not 480x800"
# Skipped only for want of a screen.
grep '^skipped ' "$work/log" | grep -v ': no screen [A-Za-z]* yet$' && fail "a shot was skipped for another reason"

if [ "$failures" -gt 0 ]; then
    echo "--- output" >&2
    cat "$work/log" >&2
    exit 1
fi
echo "screenshots-test: ok"
