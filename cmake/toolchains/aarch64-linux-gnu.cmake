# Debian's arm64, 64-bit little-endian: g++-aarch64-linux-gnu, run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(HALVENOR_CROSS_TRIPLET aarch64-linux-gnu)
set(HALVENOR_QEMU_CPU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
