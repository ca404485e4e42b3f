# FreeType, the rasteriser of text logos. Linux: Debian's libfreetype-dev. The mingw-w64 build has no
# Debian package: it compiles Debian's source package of the same version (fetched into
# /usr/local/src/velior/freetype by scripts/install-deps.sh) statically into the programs, without the
# libraries FreeType can use for compressed or colour fonts, so that no DLL goes beside the .exe.
# Either way the target is Freetype::Freetype.
if(CMAKE_CROSSCOMPILING)
  set(VELIOR_FREETYPE_SOURCE /usr/local/src/velior/freetype CACHE PATH
    "FreeType's sources for the Windows build (scripts/install-deps.sh fetches Debian's)")
  if(NOT EXISTS ${VELIOR_FREETYPE_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No FreeType sources in ${VELIOR_FREETYPE_SOURCE}: run scripts/install-deps.sh")
  endif()
  enable_language(C)
  foreach(dependency ZLIB BZIP2 PNG HARFBUZZ BROTLI)
    set(FT_DISABLE_${dependency} TRUE CACHE BOOL "" FORCE)
  endforeach()
  set(SKIP_INSTALL_ALL TRUE)
  set(BUILD_SHARED_LIBS OFF)
  add_subdirectory(${VELIOR_FREETYPE_SOURCE} ${CMAKE_BINARY_DIR}/freetype EXCLUDE_FROM_ALL SYSTEM)
  # Its own warnings are FreeType's to mend, not this project's.
  target_compile_options(freetype PRIVATE -w)
  add_library(Freetype::Freetype ALIAS freetype)
else()
  find_package(Freetype REQUIRED)
endif()
