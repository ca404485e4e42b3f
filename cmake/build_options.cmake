# velior_build_options(DIR): gives every target defined in DIR and the folders below it that belong to
# the project (not a folder from outside the source tree, such as GoogleTest's sources) the
# project's compile options, link options and definitions (velior_compile_options,
# velior_link_options, velior_definitions). The compile options reach C++ sources only: the
# resource compiler takes none of them. Sources fetched into third_party-src/ are not the project's.
set(VELIOR_THIRD_PARTY_SOURCE ${PROJECT_SOURCE_DIR}/third_party-src)
function(velior_build_options dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${velior_compile_options}>)
    target_compile_definitions(${target} PRIVATE ${velior_definitions})
    if(NOT type STREQUAL "STATIC_LIBRARY" AND NOT type STREQUAL "OBJECT_LIBRARY")
      target_link_options(${target} PRIVATE ${velior_link_options})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${folder} NORMALIZE inside)
    cmake_path(IS_PREFIX VELIOR_THIRD_PARTY_SOURCE ${folder} NORMALIZE fetched)
    if(inside AND NOT fetched)
      velior_build_options(${folder})
    endif()
  endforeach()
endfunction()
