# nlohmann-json, header-only, installed by Debian for the build machine (nlohmann-json3-dev): the
# target nlohmann_json::nlohmann_json for velior-cli's --json and its tests, on Linux and Windows.
if(CMAKE_CROSSCOMPILING)
  # The cross compiler gets a folder holding only a link to the library's headers: the build
  # machine's /usr/include would shadow the Windows C headers.
  find_path(VELIOR_JSON_ROOT nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(velior_json_include ${PROJECT_BINARY_DIR}/json-include)
  file(MAKE_DIRECTORY ${velior_json_include})
  file(CREATE_LINK ${VELIOR_JSON_ROOT}/nlohmann ${velior_json_include}/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${velior_json_include})
else()
  find_package(nlohmann_json 3.10 CONFIG REQUIRED GLOBAL)
endif()
