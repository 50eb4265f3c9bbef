# Helpers shared by the subsystem folders.

# qv_subsystem(<target> [DEPS <libs>...]): a static library of every .cpp in the
# calling folder (sub-folders included), so adding a file needs no CMake edit.
function(qv_subsystem target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    file(GLOB_RECURSE all CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${target} STATIC ${all})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    # A subsystem without code yet still takes part in the dependency graph.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# qv_test(<name> [DEPS <libs>...]): one GoogleTest program of every *_test.cpp in
# the calling folder, registered with ctest test by test.
function(qv_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qv_testsupport GTest::gtest GTest::gmock)
  # The tests' own code costs more to optimise than it ever runs; the code under test keeps its
  # level. Under the sanitizers, whose checks double the cost of optimising, it is not optimised.
  if(QORVANE_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  else()
    target_compile_options(${name} PRIVATE -O1)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QORVANE_AUDIO=null"
    DISCOVERY_TIMEOUT 60)
endfunction()

# qv_platform_module(<folder> [DEPS <libs>...]): the wrapper of one outside library
# or platform service, built as qv_platform_<folder> from platform/<folder>/.
function(qv_platform_module folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  add_library(qv_platform_${folder} STATIC ${sources})
  target_include_directories(qv_platform_${folder} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(qv_platform_${folder} PUBLIC ${ARG_DEPS})
endfunction()
