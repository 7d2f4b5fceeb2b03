# Debian's s390x, 64-bit big-endian: g++-s390x-linux-gnu, run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(HALVENOR_CROSS_TRIPLET s390x-linux-gnu)
set(HALVENOR_QEMU_CPU s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
