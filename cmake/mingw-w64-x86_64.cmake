# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (packages mingw-w64, g++-mingw-w64).
# The posix thread model, because the game and its libraries use std::thread and std::mutex.
# Libraries built for Windows are looked for in CMAKE_PREFIX_PATH (scripts/build-windows.sh
# installs them into one prefix) and in the compiler's own folder, never in the build machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${mingw_triplet}-gcc-posix ${mingw_triplet}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${mingw_triplet}-g++-posix ${mingw_triplet}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${mingw_triplet}-windres REQUIRED)
set(CMAKE_AR ${mingw_triplet}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_triplet}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The prefixes named on the command line are searched as they are, not under the root path.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

# pkg-config sees only the Windows libraries' .pc files.
if(CMAKE_PREFIX_PATH)
  list(GET CMAKE_PREFIX_PATH 0 mingw_prefix)
  set(ENV{PKG_CONFIG_LIBDIR} "${mingw_prefix}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# Tests built for Windows run under Wine when it is there.
find_program(mingw_wine NAMES wine64 wine)
if(mingw_wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${mingw_wine})
endif()
