#!/bin/sh
# The installed client, from `cmake --install` into a DESTDIR under a prefix of its own (install)
# or from the Debian package that cpack makes, unpacked into one (package; never installed into
# the system): the client, its web view and media modules, its settings file, desktop entry, icon and
# metainfo are there, with no path of the source or build tree inside; the desktop entry and the
# metainfo validate; and the installed client, started by run.sh against the fake device, reads
# the installed settings file, loads the installed web view module and reaches its signed-in
# home screen. The package holds nothing else, and depends on the libraries it links.
#   usage: install-test.sh install|package SOURCE_DIR BUILD_DIR VERSION APP_ID
mode="$1"
source="$2"
build="$3"
version="$4"
id="$5"
failures=0
fail() {
    echo "FAIL ($mode): $*" >&2
    failures=$((failures + 1))
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
destdir="$work/destdir"
case "$mode" in
install)
    prefix=/opt/orvelle-test
    if ! DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1; then
        cat "$work/install.log" >&2
        echo "FAIL ($mode): cmake --install" >&2
        exit 1
    fi
    ;;
package)
    prefix=/usr
    if ! cpack -G DEB -B "$work/cpack" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
        cat "$work/cpack.log" >&2
        echo "FAIL ($mode): cpack" >&2
        exit 1
    fi
    deb="$(ls "$work"/cpack/*.deb)"
    dpkg-deb --info "$deb"
    [ "$(dpkg-deb --field "$deb" Package)" = orvelle ] || fail "the package is not named orvelle"
    [ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
    [ "$(dpkg-deb --field "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
        fail "the package is not for $(dpkg --print-architecture)"
    # Found by dpkg-shlibdeps from the program and from the web view and media modules; libcurl4,
    # which the program loads at run time, is named by the package itself.
    depends="$(dpkg-deb --field "$deb" Depends)"
    for library in libqt6widgets6 libqt6multimedia6 libcurl4 libsqlcipher0 libqt6webenginewidgets6; do
        echo "$depends" | tr ',' '\n' | grep -q "^ *$library " || fail "Depends lacks $library: $depends"
    done

    # The client alone: no test program, no fake device, no benchmark.
    dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' |
        sed -E 's|^\./usr/lib[^/]*(/[^/]+)?/orvelle/|./usr/LIBDIR/orvelle/|' | sort >"$work/files"
    sort >"$work/expected" <<EOF
./usr/bin/orvelle
./usr/LIBDIR/orvelle/liborvelle_media.so
./usr/LIBDIR/orvelle/liborvelle_webview.so
./usr/share/orvelle/Orvelle-settings.xml
./usr/share/applications/$id.desktop
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/metainfo/$id.metainfo.xml
EOF
    diff -u "$work/expected" "$work/files" >&2 || fail "the package's files are not the client's"
    dpkg-deb --extract "$deb" "$destdir"
    ;;
*)
    echo "usage: $0 install|package SOURCE_DIR BUILD_DIR VERSION" >&2
    exit 2
    ;;
esac

root="$destdir$prefix"
program="$root/bin/orvelle"
settings="$root/share/orvelle/Orvelle-settings.xml"
desktop="$root/share/applications/$id.desktop"
metainfo="$root/share/metainfo/$id.metainfo.xml"
[ -x "$program" ] || fail "no program at $prefix/bin/orvelle"
for file in "$settings" "$desktop" "$metainfo" "$root/share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -f "$file" ] || fail "not installed: ${file#"$destdir"}"
done
for name in liborvelle_webview.so liborvelle_media.so; do
    found="$(find "$root" -name "$name")"
    case "$found" in
    "$root"/lib*/orvelle/"$name") ;;
    *) fail "the module $name is not installed once in <libdir>/orvelle: $found" ;;
    esac
done
module="$(find "$root" -name liborvelle_webview.so)"

# Nothing installed names the source or build tree, neither in 8-bit nor in UTF-16 strings
# (QStringLiteral).
find "$destdir" -type f | while read -r file; do
    if { strings -a "$file" && strings -a -el "$file"; } | grep -qF -e "$source" -e "$build"; then
        echo "${file#"$destdir"}"
    fi
done >"$work/tree-paths"
[ -s "$work/tree-paths" ] && fail "these name the source or build tree: $(cat "$work/tree-paths")"

# The desktop entry validates without a remark and names the installed program and icon; the
# metainfo validates, launches that entry, shows a picture of docs/screenshots and has this
# version as its newest release.
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1
[ -s "$work/desktop.log" ] && fail "desktop-file-validate: $(cat "$work/desktop.log")"
exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
[ -n "$exec_name" ] && [ -x "$root/bin/$exec_name" ] || fail "the desktop entry starts '$exec_name', not the installed program"
icon_name="$(sed -n 's/^Icon=//p' "$desktop")"
[ -f "$root/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "the desktop entry's icon '$icon_name' is not installed"
appstreamcli validate --no-net "$metainfo" >"$work/metainfo.log" 2>&1 || fail "appstreamcli: $(cat "$work/metainfo.log")"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $id.desktop"
shots="$(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")"
[ -n "$shots" ] || fail "the metainfo has no screenshot"
for shot in $shots; do
    [ -f "$source/docs/screenshots/$shot" ] || fail "the screenshot $shot is not one of docs/screenshots"
done
newest="$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo" | head -n 1)"
[ "$newest" = "$version" ] || fail "the metainfo's newest release is '$newest', not $version"

# The advertisement strip, switched on in the installed settings file, makes the client load the
# installed web view module once signed in; its page is on a closed port of the loopback.
sed -i 's/enableAdMob="[^"]*"/enableAdMob="true"/; s/adMobHost="[^"]*"/adMobHost="127.0.0.1:9"/' "$settings"
log="$work/run.log"
mkdir "$work/home"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$work/home" \
    ORVELLE_BUILD_DIR="$build" ORVELLE_CLIENT="$program" ORVELLE_STARTUP_MARKS=1 \
    QT_LOGGING_RULES="Orvelle.debug=true;clients.mobile.common.view.components.WebViewModule.debug=true" \
    bash "$source/scripts/run.sh" >"$log" 2>&1 &
script=$!
for _ in $(seq 1 600); do
    grep -q '^orvelle-mark signed-in-home ' "$log" && grep -q 'web view module' "$log" && break
    kill -0 "$script" 2>/dev/null || break
    sleep 0.1
done
grep -q '^orvelle-mark signed-in-home ' "$log" || fail "no signed-in home screen"
grep -qF "settings read from \"$settings\"" "$log" || fail "the installed settings file was not read"
grep -qF "web view module loaded from \"$module\"" "$log" || fail "the installed web view module was not loaded"
kill -TERM "$script" 2>/dev/null
wait "$script"
status=$?
[ "$status" -eq 143 ] || fail "run.sh ended with $status, not 143"

if [ "$failures" -gt 0 ]; then
    echo "--- output of run.sh" >&2
    cat "$log" >&2
fi
[ "$failures" -eq 0 ] && echo "install-test ($mode): ok"
[ "$failures" -eq 0 ]
