#!/bin/sh
# Fails when a file under src/ includes a header of a higher layer. The layers, lowest first;
# a layer includes its own headers and those of the layers before it. tests/ and bench/ may
# include anything and are not read.
#   usage: check-layers.sh [SRC_DIR]    (default: the src folder beside this script's folder)
LAYERS="platform common model remote services shell ui screens viewers app"
src="${1:-$(dirname "$0")/../src}"
if [ ! -d "$src" ]; then
    echo "check-layers: no folder $src" >&2
    exit 2
fi
cd "$src" || exit 2

# Every folder of src/ must be a layer, so that a new one is given its place.
for dir in */; do
    [ -d "$dir" ] || continue
    case " $LAYERS " in
    *" ${dir%/} "*) ;;
    *) echo "check-layers: src/${dir%/} is no layer; give it its place in LAYERS" >&2; exit 1 ;;
    esac
done

# '#include "layer/..."' and '#include <layer/...>', as file:line:text.
grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][A-Za-z_]+/' . |
awk -v layers="$LAYERS" '
BEGIN { n = split(layers, names, " "); for (i = 1; i <= n; ++i) rank[names[i]] = i }
{
    split($0, parts, ":")
    file = substr(parts[1], 3)
    split(file, path, "/")
    target = $0
    sub(/^[^:]*:[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]*["<]/, "", target)
    sub(/[">].*$/, "", target)
    split(target, to, "/")
    if ((to[1] in rank) && rank[to[1]] > rank[path[1]]) {
        printf "src/%s:%s: %s includes %s, a higher layer\n", file, parts[2], path[1], target
        ++count
    }
}
END {
    if (count) {
        printf "check-layers: %d upward include(s); layers, lowest first: %s\n", count, layers > "/dev/stderr"
        exit 1
    }
}'
