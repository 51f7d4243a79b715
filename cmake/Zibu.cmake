# zibu_library(<target> [DEPS <targets>...] [EXCLUDE <files>...]): one static library made of the
# .cpp files of the calling folder (not its subfolders). Headers are included as "folder/Header.hpp"
# from the root.
function(zibu_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${ex}")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# zibu_test(<target> [DEPS <targets>...]): one GoogleTest executable of the calling folder's .cpp files.
function(zibu_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE ZIBU_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                               ZIBU_CONTENT_DIR="${ZIBU_CONTENT_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "ZIBU_LOG_ECHO=0")
endfunction()
