#!/usr/bin/env bash
# Builds the Debian package from a clean copy of the source, twice: once as a packager
# does (with the tests that need no desktop), once from another path on another day
# without tests. Checks that both give byte-identical packages, what the package holds
# and depends on, that the packaged program starts, and lintian's verdict.
# Usage: HALVENOR_APPLICATION_ID=... HALVENOR_ICON_SIZES="16 ..." package_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# What a clean clone holds: the committed files and any new ones not ignored; outside a
# git checkout, everything but build folders.
copy_source() {
    mkdir -p "$1"
    if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$(realpath "$source")" ]; then
        (cd "$source" && git ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' name; do [ -e "$name" ] && printf '%s\0' "$name"; done |
            tar --null -T - -cf -) | tar -xf - -C "$1"
    else
        tar -C "$source" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$1"
    fi
}

first=$work/first/halvenor
second=$work/second/a/much/longer/path/halvenor-source
copy_source "$first"
copy_source "$second"

(cd "$first" && dpkg-checkbuilddeps) || fail "dpkg-checkbuilddeps"

jobs=$(nproc)
(cd "$first" && DEB_BUILD_OPTIONS="parallel=$jobs" \
    dpkg-buildpackage -us -uc -b >"$work/first.log" 2>&1) &
first_build=$!
(cd "$second" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
    faketime -f '+1d' dpkg-buildpackage -us -uc -b >"$work/second.log" 2>&1) &
second_build=$!
wait "$first_build" || { tail -n 60 "$work/first.log"; fail "the package build"; }
wait "$second_build" || { tail -n 60 "$work/second.log"; fail "the second package build"; }
grep -E '^[0-9]+% tests passed' "$work/first.log" || fail "dh_auto_test ran no tests"
# faketime shifts the clock the build reads, which dpkg records.
build_day() { date -d "$(sed -n 's/^Build-Date: //p' "$1"/halvenor_*.buildinfo)" +%F; }
first_output=$(dirname "$first")
second_output=$(dirname "$second")
[ "$(build_day "$second_output")" != "$(build_day "$first_output")" ] ||
    fail "both builds ran on one day"

# dpkg-buildpackage names its output after the version and architecture.
version=$(cd "$first" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
debs="halvenor_${version}_$arch.deb halvenor-dbgsym_${version}_$arch.deb"
for deb in $debs; do
    [ -f "$first_output/$deb" ] || fail "no $deb: $(ls "$first_output")"
    if ! cmp "$first_output/$deb" "$second_output/$deb"; then
        if command -v diffoscope >/dev/null; then
            diffoscope "$first_output/$deb" "$second_output/$deb" | head -n 80
        fi
        fail "$deb differs between the two builds"
    fi
done

deb=$first_output/halvenor_${version}_$arch.deb
id=$HALVENOR_APPLICATION_ID
expected_files=$(
    printf '%s\n' usr/bin/halvenor usr/share/applications/$id.desktop \
        usr/share/doc/halvenor/changelog.gz usr/share/doc/halvenor/copyright \
        usr/share/man/man1/halvenor.1.gz usr/share/metainfo/$id.metainfo.xml \
        usr/share/icons/hicolor/scalable/apps/$id.svg
    for size in $HALVENOR_ICON_SIZES; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    done | sort
)
found=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
[ "$found" = "$(sort <<<"$expected_files")" ] || fail "the package holds:"$'\n'"$found"

depends=$(dpkg-deb -f "$deb" Depends)
# Debian 13 renamed libraries whose interfaces hold a time_t with a t64 suffix, Qt's core
# among them: libqt6core6 (>= ...) on 12, libqt6core6t64 (>= ...) on 13.
for needed in 'libc6 \(>=' 'libqt6widgets6 \(>=' 'libqt6gui6 \(>=' 'libqt6core6(t64)? \(>=' \
    'fonts-crosextra-carlito' 'fonts-dejavu-core'; do
    grep -Eq "(^|, )$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# The unpacked program starts and, with no display, says so in one line; it carries no
# library search path.
dpkg-deb -x "$deb" "$work/root"
paths=$(readelf -d "$work/root/usr/bin/halvenor" | grep -E '\((RPATH|RUNPATH)\)') &&
    fail "the packaged program: $paths"
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/halvenor" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || fail "the packaged program exited with $status: $message"
[[ $message == "halvenor: cannot open a display"* ]] || fail "unexpected message: $message"

changes=$first_output/halvenor_${version}_$arch.changes
# lintian leaves the databases it keeps of the ELF files it read in its temporary folder.
mkdir "$work/lintian"
report=$(TMPDIR=$work/lintian lintian --pedantic --display-info --fail-on error,warning \
    "$changes" 2>&1) ||
    fail "lintian:"$'\n'"$report"
grep -v 'running with root privileges' <<<"$report" || true
echo "package checks passed; both builds identical: $debs"
