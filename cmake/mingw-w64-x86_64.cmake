# Cross-compiling for 64-bit Windows with Debian's mingw-w64:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The programs are linked statically, so the .exe runs without the compiler's
# DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VILK_MINGW_PREFIX x86_64-w64-mingw32)
# The posix thread model gives the full <thread>/<mutex> of the standard
# library; fall back to the plain name where only one variant is installed.
find_program(VILK_MINGW_CXX NAMES ${VILK_MINGW_PREFIX}-g++-posix ${VILK_MINGW_PREFIX}-g++ REQUIRED)
find_program(VILK_MINGW_WINDRES NAMES ${VILK_MINGW_PREFIX}-windres)
set(CMAKE_CXX_COMPILER ${VILK_MINGW_CXX})
if(VILK_MINGW_WINDRES)
  set(CMAKE_RC_COMPILER ${VILK_MINGW_WINDRES})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${VILK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Unicode Win32 calls by default; none of windows.h's min/max macros.
set(CMAKE_CXX_FLAGS_INIT "-DUNICODE -D_UNICODE -DNOMINMAX")
