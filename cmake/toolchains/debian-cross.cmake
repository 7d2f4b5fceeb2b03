# Shared by the toolchain files beside it: Debian's cross compiler for one target, its
# libraries from the libc6-dev-*-cross packages, and the target's programs run under
# qemu-user, so that ctest runs the tests the build makes.
# Set before including: HALVENOR_CROSS_TRIPLET (the GNU triplet), HALVENOR_QEMU_CPU.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${HALVENOR_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${HALVENOR_CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${HALVENOR_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# -L: the target's dynamic loader and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR
    qemu-${HALVENOR_QEMU_CPU}-static -L /usr/${HALVENOR_CROSS_TRIPLET})
