# What both mingw-w64 toolchain files share (mingw-w64-x86_64.cmake, mingw-w64-i686.cmake), which set
# mingw_triplet, CMAKE_SYSTEM_PROCESSOR and velior_wine_loader before they include it.
# The -posix compilers are the ones with std::thread; everything is linked statically, so each .exe
# runs with no DLL beside it. The project turns the Qt parts off by itself for a Windows target.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows 7 SP1 is the oldest Windows the programs start on: the PE header says 6.1, so that no
# newer Windows treats them as made for an older one (and Windows before 7 refuses them).
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-static -Wl,--major-os-version,6,--minor-os-version,1,--major-subsystem-version,6,--minor-subsystem-version,1")

# Debian installs Wine's loaders outside PATH unless the wine package is there too.
find_program(VELIOR_WINE_LOADER ${velior_wine_loader} PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(VELIOR_WINE_LOADER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELIOR_WINE_LOADER})
endif()
