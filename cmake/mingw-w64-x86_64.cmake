# Cross-compiles for 64-bit Windows with Debian's mingw-w64 compilers. The posix-thread variants
# are used because JUCE relies on std::thread and std::mutex.
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DTORVANE_WINDOWS_DEPS=<prefix of the static libpng and libjpeg>

set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (torvane_mingw_triple x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${torvane_mingw_triple}-gcc-posix)
set (CMAKE_CXX_COMPILER ${torvane_mingw_triple}-g++-posix)
set (CMAKE_RC_COMPILER ${torvane_mingw_triple}-windres)
set (CMAKE_AR ${torvane_mingw_triple}-gcc-ar-posix CACHE FILEPATH "")
set (CMAKE_RANLIB ${torvane_mingw_triple}-gcc-ranlib-posix CACHE FILEPATH "")
set (CMAKE_STRIP ${torvane_mingw_triple}-strip CACHE FILEPATH "")
set (CMAKE_OBJCOPY ${torvane_mingw_triple}-objcopy CACHE FILEPATH "")

set (TORVANE_WINDOWS_DEPS "" CACHE PATH "Prefix holding the mingw builds of libpng and libjpeg")
list (APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TORVANE_WINDOWS_DEPS)

set (CMAKE_FIND_ROOT_PATH /usr/${torvane_mingw_triple} ${TORVANE_WINDOWS_DEPS})
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# JUCE's CMake package and its juceaide are the build machine's own.
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
