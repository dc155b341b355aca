# Cross build for Windows x86-64 with Debian's mingw-w64; tests run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CODEVAULT_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix-threads flavour: its libstdc++ has the full C++11 thread support
# (std::mutex, std::call_once) that GoogleTest and function-local statics lean on.
set(CMAKE_C_COMPILER ${CODEVAULT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CODEVAULT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CODEVAULT_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CODEVAULT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every executable carries its C and C++ runtimes, so an .exe runs by itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs the Windows executables under wine, through a wrapper that gives them the
# build's own quiet wine prefix (see cmake/wine-run).
find_program(CODEVAULT_WINE NAMES wine REQUIRED)
find_program(CODEVAULT_WINESERVER NAMES wineserver REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run ${CMAKE_BINARY_DIR}/wineprefix)
