# The locales the tests run in: Russian, Ukrainian and English in UTF-8, made by localedef (from
# Debian's locales package) into the build folder, where LOCPATH points, so that no machine has to
# have them generated. The tests then set the locale they need whatever the machine's is
# (test_environment.cmake.in).
set(VELIOR_TEST_LOCALES ${CMAKE_BINARY_DIR}/test-locales)
set(velior_test_locale_files)
foreach(locale ru_RU uk_UA en_US)
  set(folder ${VELIOR_TEST_LOCALES}/${locale}.UTF-8)
  # localedef says "warnings" by its exit status even when it wrote the locale (-c).
  add_custom_command(OUTPUT ${folder}/LC_CTYPE
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELIOR_TEST_LOCALES}
    COMMAND sh -c "localedef -c -i ${locale} -f UTF-8 ${folder} || test -s ${folder}/LC_CTYPE"
    VERBATIM)
  list(APPEND velior_test_locale_files ${folder}/LC_CTYPE)
endforeach()
add_custom_target(velior_test_locales ALL DEPENDS ${velior_test_locale_files})
configure_file(${CMAKE_CURRENT_LIST_DIR}/test_environment.cmake.in ${CMAKE_BINARY_DIR}/test_environment.cmake @ONLY)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR}/tests APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/test_environment.cmake)
