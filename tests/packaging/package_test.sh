#!/usr/bin/env bash
# Installs the build into a throw-away prefix, builds the Debian package, unpacks it into
# a throw-away root and checks every file, the computed dependencies, the desktop entry
# and lintian's verdict.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

expected_files="bin/halvenor
share/applications/halvenor.desktop
share/doc/halvenor/changelog.gz
share/doc/halvenor/copyright
share/icons/hicolor/128x128/apps/halvenor.png
share/icons/hicolor/32x32/apps/halvenor.png
share/icons/hicolor/64x64/apps/halvenor.png
share/man/man6/halvenor.6.gz"

check_tree() {
    local root=$1 what=$2
    local found
    found=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
    [ "$found" = "$expected_files" ] || fail "$what holds:"$'\n'"$found"
    file "$root/share/icons/hicolor/32x32/apps/halvenor.png" | grep -q 'PNG image data, 32 x 32' ||
        fail "the 32x32 icon is not a 32x32 PNG"
    [ -x "$root/bin/halvenor" ] || fail "$what: the program is not executable"
}

desktop-file-validate "$source/packaging/halvenor.desktop" || fail "desktop-file-validate"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix" "cmake --install"

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/halvenor_*.deb)
dpkg-deb -x "$deb" "$work/root"
check_tree "$work/root/usr" "the package"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in 'libc6 (>=' 'libqt6widgets6 (>=' 'libqt6gui6 (>=' 'libqt6core6 (>=' \
    'fonts-crosextra-carlito'; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

# The unpacked program starts and, with no display, says so in one line.
set +e
message=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/halvenor" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || fail "the packaged program exited with $status: $message"
[[ $message == "halvenor: cannot open a display"* ]] || fail "unexpected message: $message"

report=$(lintian --fail-on error "$deb" 2>&1) || fail "lintian reports errors:"$'\n'"$report"
grep -v 'running with root privileges' <<<"$report" || true
echo "package checks passed: $(basename "$deb")"
