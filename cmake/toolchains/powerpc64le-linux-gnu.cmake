# Debian's ppc64el, 64-bit little-endian: g++-powerpc64le-linux-gnu, run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(HALVENOR_CROSS_TRIPLET powerpc64le-linux-gnu)
set(HALVENOR_QEMU_CPU ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
