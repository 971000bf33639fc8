# Build conventions shared by every folder.

add_compile_options(-Wall -Wextra -Wpedantic)
# g++ 12 reports false overlaps and bounds inside std::string and std::vector
# once it inlines at -O2 and above; the sanitizer build keeps the real checks.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict
                      $<$<CONFIG:Release>:-Wno-array-bounds>
                      $<$<CONFIG:Release>:-Wno-stringop-overflow>
                      $<$<CONFIG:Release>:-Wno-stringop-overread>)
endif()
if(ZEL_WERROR)
  add_compile_options(-Werror)
endif()

# g++'s undefined-behaviour checks leave out a float-to-integer conversion
# that overflows; the sanitizer build traps it as well.
if(ZEL_SANITIZE STREQUAL "address")
  add_compile_options(-O1 -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
elseif(ZEL_SANITIZE STREQUAL "thread")
  add_compile_options(-O1 -fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# One section per function and no inlining, so that the simulator's link map
# shows each function that nothing calls (tools/lint/check_unreached.py).
if(ZEL_REACH)
  add_compile_options(-O0 -g0 -ffunction-sections)
endif()

# Coverage for libFuzzer over all the code the fuzz targets reach.
if(ZEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZEL_FUZZ needs clang (fuzz/README.md)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# zel_module(<name> [DEPS <targets>...])
# One static library per module folder: every *.cpp of the folder but the
# *_test.cpp files, which go into the test binary of the folder's group
# (zel_group_tests). Headers are included as "<group>/<module>/<file>.h".
function(zel_module name)
  cmake_parse_arguments(Z "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${Z_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${Z_DEPS})
  endif()
  if(NOT ZEL_GROUP)
    message(FATAL_ERROR "zel_module(${name}) outside a group folder")
  endif()
  set_property(GLOBAL APPEND PROPERTY ZEL_GROUP_MODULES_${ZEL_GROUP} ${name})
  set_property(GLOBAL APPEND PROPERTY ZEL_GROUP_TESTS_${ZEL_GROUP} ${tests})
  set_property(GLOBAL APPEND PROPERTY ZEL_GROUP_TEST_DEPS_${ZEL_GROUP} ${Z_TEST_DEPS})
endfunction()

# zel_add_modules(): the module folders of the current group, as the module
# table lists them, and its test support folder "testing" when there is one.
macro(zel_add_modules)
  foreach(module ${ZEL_GROUP_MODULES_${ZEL_GROUP}})
    add_subdirectory(${module})
  endforeach()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/testing/CMakeLists.txt)
    add_subdirectory(testing)
  endif()
endmacro()

# zel_group_tests(<binary> [LONG <gtest filter>]): one GoogleTest binary from
# the tests of every module of the current group, registered with ctest and
# labelled by group. The LONG tests (whole-screen walks) get a limit that a
# busy machine under the thread sanitizer does not reach, and start first.
function(zel_group_tests binary)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LONG" "")
  get_property(modules GLOBAL PROPERTY ZEL_GROUP_MODULES_${ZEL_GROUP})
  get_property(tests GLOBAL PROPERTY ZEL_GROUP_TESTS_${ZEL_GROUP})
  get_property(deps GLOBAL PROPERTY ZEL_GROUP_TEST_DEPS_${ZEL_GROUP})
  if(NOT tests)
    return()
  endif()
  add_executable(${binary} ${tests})
  target_link_libraries(${binary} PRIVATE ${modules} ${deps} platform_testing GTest::gmock GTest::gtest_main)
  if(arg_LONG)
    gtest_discover_tests(${binary} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${arg_LONG}"
                         PROPERTIES LABELS ${ZEL_GROUP})
    gtest_discover_tests(${binary} DISCOVERY_TIMEOUT 60 TEST_FILTER "${arg_LONG}"
                         PROPERTIES LABELS ${ZEL_GROUP} TIMEOUT 900 COST 1000)
  else()
    gtest_discover_tests(${binary} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${ZEL_GROUP})
  endif()
endfunction()
