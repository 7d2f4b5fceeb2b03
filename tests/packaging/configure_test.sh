#!/usr/bin/env bash
# Configures the source as a user does, with no options: where the packages that only the
# tests and the benchmarks use cannot be found, it must still configure. Then as a
# distribution does, with its own hardening in the compiler flags: that hardening must
# reach the compiler as it is, not redefined by the project's.
# Usage: configure_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The flags of whatever runs this test are not a user's plain configure.
configure() {
    local build=$1
    shift
    env -u CXXFLAGS -u CPPFLAGS -u LDFLAGS cmake -S "$source" -B "$work/$build" "$@" \
        >"$work/$build.log" 2>&1 || { cat "$work/$build.log"; fail "configure ($build)"; }
}

# Disabled, a package that a REQUIRED find_package asks for stops the configure.
configure plain -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON
commands=$work/plain/compile_commands.json
grep -q -- '-D_FORTIFY_SOURCE=2' "$commands" || fail "a plain build is not fortified"
grep -q -- '-fstack-protector-strong' "$commands" || fail "a plain build has no stack protector"

configure distribution -DCMAKE_BUILD_TYPE=None \
    "-DCMAKE_CXX_FLAGS=-O2 -fstack-protector-all -D_FORTIFY_SOURCE=3"
commands=$work/distribution/compile_commands.json
grep -q -- '-D_FORTIFY_SOURCE=3' "$commands" || fail "the distribution's flags are not used"
! grep -q -- '-D_FORTIFY_SOURCE=2' "$commands" || fail "the fortify level is redefined"
! grep -q -- '-fstack-protector-strong' "$commands" || fail "the stack protector is changed"
echo "plain and distribution configures as expected"
