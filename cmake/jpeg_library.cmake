# libjpeg-turbo, the one JPEG decoder of both platforms (src/picture/jpeg_decoder.cpp): the target
# JPEG::JPEG. On Linux, Debian's libjpeg62-turbo-dev. For Windows, the same release built here as a
# static library from Debian's source package, which scripts/install-deps.sh unpacks, so that the
# .exe needs no DLL and decodes a JPEG to the same pixels as the Linux build.
if(CMAKE_CROSSCOMPILING)
  set(VELIOR_JPEG_SOURCE /usr/local/src/velior/libjpeg-turbo CACHE PATH
    "libjpeg-turbo's source for the Windows build (scripts/install-deps.sh unpacks it)")
  if(NOT EXISTS ${VELIOR_JPEG_SOURCE}/jpeglib.h)
    message(FATAL_ERROR "libjpeg-turbo's source is not in ${VELIOR_JPEG_SOURCE}: run scripts/install-deps.sh")
  endif()
  include(ExternalProject)
  # Only the library is built; its headers are the source's and the configured jconfig.h.
  set(jpeg_build ${PROJECT_BINARY_DIR}/libjpeg-turbo)
  set(jpeg_library ${jpeg_build}/${CMAKE_STATIC_LIBRARY_PREFIX}jpeg${CMAKE_STATIC_LIBRARY_SUFFIX})
  ExternalProject_Add(libjpeg_turbo
    SOURCE_DIR ${VELIOR_JPEG_SOURCE}
    BINARY_DIR ${jpeg_build}
    # Nothing is installed, but its configuration wants a prefix of this system.
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
      -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target jpeg-static
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${jpeg_library})
  add_library(JPEG::JPEG STATIC IMPORTED GLOBAL)
  set_target_properties(JPEG::JPEG PROPERTIES IMPORTED_LOCATION ${jpeg_library})
  file(MAKE_DIRECTORY ${jpeg_build})
  target_include_directories(JPEG::JPEG SYSTEM INTERFACE ${VELIOR_JPEG_SOURCE} ${jpeg_build})
  add_dependencies(JPEG::JPEG libjpeg_turbo)
else()
  find_package(JPEG 62 REQUIRED)
endif()
