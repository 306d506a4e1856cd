# Shared warning set for every target of the project.
function(vilk_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  endif()
endfunction()

# vilk_missing(message...): something the configuration asks for cannot be
# built because a dependency is missing. A tree with tests stops at configure
# time and says what is missing, so no test suite silently drops out of a
# run; a tree without tests goes on without that part.
function(vilk_missing)
  string(CONCAT text ${ARGN})
  if(VILK_TESTS)
    message(SEND_ERROR "${text}")
  else()
    message(WARNING "${text}")
  endif()
endfunction()

# add_vilk_library(name folder LIBS dep...): one static library per folder of src/,
# built from every .cpp in it (platform/ chooses its own sources).
function(add_vilk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(existing "")
  foreach(src ${ARG_SOURCES})
    if(EXISTS ${src} OR EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      list(APPEND existing ${src})
    endif()
  endforeach()
  if(NOT existing)
    # A module whose sources have not landed yet still links as an empty library.
    set(existing ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${existing} "")
  endif()
  add_library(${name} STATIC ${existing})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  vilk_warnings(${name})
endfunction()

# add_vilk_test(name DIR folder LIBS dep...): one GoogleTest executable per module,
# made of every .cpp in tests/<folder>/, registered with CTest.
function(add_vilk_test name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vilk_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  vilk_warnings(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES LABELS "${ARG_LABELS}" DISCOVERY_TIMEOUT 60)
endfunction()
