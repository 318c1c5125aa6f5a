#!/bin/sh
# The layer check against one-file trees: each case writes a file with one line and expects
# the check to pass, or to fail naming the file, line and include.
#   usage: check-layers-test.sh PATH/TO/check-layers.sh
script="$1"
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
failures=0

# name | file below src/ | its one line | expected status | expected report ("" for none)
check() {
    rm -rf "$work/src"
    mkdir -p "$work/src/$(dirname "$2")"
    printf '%s\n' "$3" >"$work/src/$2"
    out=$(sh "$script" "$work/src" 2>&1)
    status=$?
    if [ "$status" -ne "$4" ]; then
        echo "FAIL: $1: status $status, expected $4; output: $out"
        failures=$((failures + 1))
    elif [ -n "$5" ] && ! printf '%s\n' "$out" | grep -qF -- "$5"; then
        echo "FAIL: $1: no \"$5\" in: $out"
        failures=$((failures + 1))
    else
        echo "PASS: $1"
    fi
}

check "downward include" model/A.cpp '#include "platform/XmlElement.h"' 0 ""
check "same layer" remote/A.h '#include "remote/IMarvoss.h"' 0 ""
check "upward include" model/A.cpp '#include "shell/ModuleShell.h"' 1 \
    "src/model/A.cpp:1: model includes shell/ModuleShell.h, a higher layer"
check "upward include in angle brackets" services/A.h '#include <ui/OvView.h>' 1 "services includes ui/OvView.h"
check "spaced directive" platform/A.cpp '  #  include "app/Main.h"' 1 "platform includes app/Main.h"
check "lowest layer to the one above" platform/A.cpp '#include "common/Constants.h"' 1 "platform includes common"
check "system header with a folder" ui/A.cpp '#include <sys/socket.h>' 0 ""
check "include in a comment" model/A.cpp '// #include "ui/OvView.h"' 0 ""
check "folder that is no layer" widgets/A.cpp '#include "platform/Clock.h"' 1 "src/widgets is no layer"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
