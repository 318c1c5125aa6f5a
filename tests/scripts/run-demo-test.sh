#!/bin/sh
# The demo of run.sh: the client reaches its signed-in home screen against the fake device and
# portal, SIGTERM to the script (or the client's own end) ends both programs, the demo folder
# goes, and nothing lands in the user's home.
#   usage: run-demo-test.sh RUN_SCRIPT BUILD_DIR
run="$1"
build="$2"
failures=0
fail() {
    echo "FAIL ($case): $*" >&2
    failures=$((failures + 1))
}

# The programs the script started, as "pid name" lines.
children_of() {
    for stat in /proc/[0-9]*/stat; do
        read -r pid comm state ppid rest <"$stat" 2>/dev/null || continue
        [ "$ppid" = "$1" ] && echo "$pid $comm"
    done
}

demo_folders() {
    ls -d "$build"/demo.* 2>/dev/null | sort
}

# What ends first: the script (SIGTERM to it) or the client (as on Quit).
for case in script client; do
    home="$(mktemp -d)"
    log="$(mktemp)"
    before="$(demo_folders)"
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$home" \
        ORVELLE_BUILD_DIR="$build" ORVELLE_STARTUP_MARKS=1 bash "$run" >"$log" 2>&1 &
    script=$!

    signed_in=no
    for _ in $(seq 1 600); do
        if grep -q '^orvelle-mark signed-in-home ' "$log"; then
            signed_in=yes
            break
        fi
        kill -0 "$script" 2>/dev/null || break
        sleep 0.1
    done
    [ "$signed_in" = yes ] || fail "no signed-in home screen"
    grep -q '^Fake device: *http://127.0.0.1:' "$log" || fail "the fake device's address is not shown"

    children="$(children_of "$script")"
    client="$(echo "$children" | awk '$2 == "(orvelle)" { print $1 }')"
    fake="$(echo "$children" | awk '$2 ~ /^\(orvelle-fake/ { print $1 }')"
    [ -n "$client" ] && [ -n "$fake" ] || fail "expected the client and the fake as the script's children, got: $children"
    demo="$(demo_folders | grep -vxF "$before")"
    [ -n "$demo" ] || fail "no demo folder in $build"

    if [ "$case" = script ]; then
        kill -TERM "$script"
    else
        [ -n "$client" ] && kill -TERM "$client"
    fi
    ended=no
    for _ in $(seq 1 200); do
        if ! kill -0 "$script" 2>/dev/null; then
            ended=yes
            break
        fi
        sleep 0.1
    done
    [ "$ended" = yes ] || { fail "the script is still running"; kill -KILL "$script"; }
    wait "$script"
    status=$?
    [ "$case" = script ] && [ "$status" -ne 143 ] && fail "the script ended with $status, not 143"
    for pid in $client $fake; do
        kill -0 "$pid" 2>/dev/null && { fail "process $pid is still running"; kill -KILL "$pid"; }
    done
    [ -n "$demo" ] && [ -e "$demo" ] && fail "the demo folder $demo is left"
    left="$(ls -A "$home")"
    [ -z "$left" ] || fail "the user's home holds: $left"

    if [ "$failures" -gt 0 ]; then
        echo "--- output ($case)" >&2
        cat "$log" >&2
    fi
    rm -rf "$home" "$log"
done

[ "$failures" -eq 0 ] && echo "run-demo-test: ok"
[ "$failures" -eq 0 ]
