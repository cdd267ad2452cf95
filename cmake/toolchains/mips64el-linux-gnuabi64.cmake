# 64-bit little-endian MIPS Linux with Debian's cross compiler, run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(CMAKE_C_COMPILER mips64el-linux-gnuabi64-gcc)
set(CMAKE_CXX_COMPILER mips64el-linux-gnuabi64-g++)
set(CMAKE_FIND_ROOT_PATH /usr/mips64el-linux-gnuabi64)
# Dynamically linked test programs find the target's libraries in its root.
# qemu's default processor for 64-bit MIPS is a first-release one, older than
# the mips64r2 that Debian builds for, and on it writes to the floating-point
# control and status register are lost (flags never clear, the rounding mode
# never changes): the emulator is given a mips64r2 processor.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-mips64el-static -cpu MIPS64R2-generic -L /usr/mips64el-linux-gnuabi64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)
