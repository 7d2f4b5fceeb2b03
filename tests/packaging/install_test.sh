#!/usr/bin/env bash
# Installs the build into a throw-away prefix and checks what a desktop reads from it: the
# file list, the desktop entry, the AppStream listing and its agreement with the entry,
# the icons at their sizes and the manual page. Writes the icons beside other programs'
# icons into SCREENSHOT_DIR/icons.png to be looked at.
# Usage: HALVENOR_APPLICATION_ID=... HALVENOR_ICON_SIZES="16 ..." install_test.sh BUILD_DIR SCREENSHOT_DIR
set -euo pipefail
build=$1
screenshots=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

read -r -a sizes <<<"$HALVENOR_ICON_SIZES"
id=$HALVENOR_APPLICATION_ID
expected_files=$(
    printf '%s\n' bin/halvenor share/applications/$id.desktop share/man/man1/halvenor.1 \
        share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg
    for size in "${sizes[@]}"; do echo "share/icons/hicolor/${size}x${size}/apps/$id.png"; done
)
expected_files=$(sort <<<"$expected_files")

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
found=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$found" = "$expected_files" ] || fail "the install holds:"$'\n'"$found"
[ -x "$prefix/bin/halvenor" ] || fail "the program is not executable"
# It needs no library search path of its own: an empty entry in one is the current
# directory, and a distribution's policy wants none.
for program in "$build/halvenor" "$prefix/bin/halvenor"; do
    paths=$(readelf -d "$program" | grep -E '\((RPATH|RUNPATH)\)') && fail "$program: $paths"
done

for size in "${sizes[@]}"; do
    file "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" |
        grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "the ${size}x${size} icon"
done

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
# The project's address is not reachable from a test machine; everything else is checked.
appstreamcli validate-tree --pedantic --no-net --explain "$prefix" || fail "appstreamcli"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$prefix/share/metainfo/$id.metainfo.xml" || fail "the listing does not launch $id.desktop"

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/halvenor.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page: $warnings"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
    grep -qx ".SH \"\\?$heading\"\\?" "$prefix/share/man/man1/halvenor.1" || fail "no $heading section"
done

# Each size of the icon in a row with the icons other programs installed at that size.
mkdir -p "$screenshots"
rows=()
for size in "${sizes[@]}"; do
    pictures=("$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
    for other in /usr/share/icons/hicolor/"${size}x${size}"/apps/*.png; do
        [ -e "$other" ] && [ ${#pictures[@]} -lt 6 ] && pictures+=("$other")
    done
    montage "${pictures[@]}" -tile x1 -geometry +6+6 -background '#d8d8d8' "$work/row-$size.png"
    rows+=("$work/row-$size.png")
done
convert "${rows[@]}" -background '#d8d8d8' -gravity west -append "$screenshots/icons.png"
echo "install checks passed; icons beside others in $screenshots/icons.png"
