# What the test suites (tests/), the benchmarks (bench/) and the fuzz targets
# (fuzz/) share, in one place that depends on src/ only. Included from the
# top level, so the look-ups below are made once and seen by every folder.
set(_support_dir ${PROJECT_SOURCE_DIR}/tests/support)

# Header-only pieces, included as "support/...": the drawing generator
# (GenerateDrawing.h, GenerateExchangeFile.h) and the tests' fake window.
add_library(vilk_support INTERFACE)
target_include_directories(vilk_support INTERFACE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(vilk_support INTERFACE vilk_exchange vilk_util)

# Off-screen rendering (OsMesaContext.h): OSMesa must come before libGL on
# the link line, or every gl* call binds to libGL, which has no current
# context, and draws nothing.
if(TARGET vilk_view)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(OSMESA QUIET IMPORTED_TARGET osmesa)
  endif()
  if(TARGET PkgConfig::OSMESA)
    add_library(vilk_osmesa INTERFACE)
    target_link_libraries(vilk_osmesa INTERFACE PkgConfig::OSMESA vilk_support vilk_view)
    # Compiled into every program that draws on OSMesa: the leak checker's
    # suppressions of the driver's own allocations.
    target_sources(vilk_osmesa INTERFACE ${_support_dir}/OsMesaLeaks.cpp)
  endif()
endif()

if(VILK_TESTS)
  find_package(GTest REQUIRED)
  # Small helpers for the suites (fixture paths, temporary folders).
  add_library(vilk_testsupport STATIC ${_support_dir}/TestSupport.cpp)
  target_compile_definitions(vilk_testsupport PUBLIC
    VILK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VILK_CONVERT_EXE="$<TARGET_FILE:vilk25d-convert>"
    VILK_VERSION="${PROJECT_VERSION}")
  target_link_libraries(vilk_testsupport PUBLIC vilk_support GTest::gtest)
  vilk_warnings(vilk_testsupport)
  # Replaces the program's allocation functions so that a test can make
  # allocations fail (AllocationFailure.h): only for suites of their own.
  add_library(vilk_allocation_failure STATIC ${_support_dir}/AllocationFailure.cpp)
  target_include_directories(vilk_allocation_failure PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  vilk_warnings(vilk_allocation_failure)
endif()

# The drawings' exactness check, independent of their hidden-line pass: the
# drawing suite and bench/drawing_exactness use it.
add_library(vilk_drawing_check STATIC ${_support_dir}/DrawingExactness.cpp)
target_include_directories(vilk_drawing_check PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(vilk_drawing_check PUBLIC vilk_drawing vilk_model)
vilk_warnings(vilk_drawing_check)

# The property checks behind the fuzz targets and the regression suite:
# vilk_properties (exchange, conversion, the documents) and, when the window
# flow is built, vilk_settings_properties (the settings file on the fake window).
if(VILK_TESTS OR VILK_FUZZ)
  add_library(vilk_properties STATIC ${_support_dir}/Properties.cpp ${_support_dir}/GlbProperties.cpp
    ${_support_dir}/BimProperties.cpp)
  target_link_libraries(vilk_properties PUBLIC
    vilk_support vilk_export vilk_convert vilk_exchange vilk_model vilk_util vilk_platform)
  # The .glb is read back with tinygltf, as the export tests do.
  target_link_libraries(vilk_properties PRIVATE vilk_tinygltf)
  vilk_warnings(vilk_properties)
  if(TARGET vilk_app)
    add_library(vilk_settings_properties STATIC ${_support_dir}/SettingsProperties.cpp)
    target_link_libraries(vilk_settings_properties PUBLIC vilk_properties vilk_app)
    vilk_warnings(vilk_settings_properties)
  endif()
  if(VILK_FUZZ)
    # The checks are the judge, not the subject: no coverage feedback from
    # them, so the fuzzer spends its time on the code under test.
    foreach(t vilk_properties vilk_settings_properties)
      if(TARGET ${t})
        target_compile_options(${t} PRIVATE -fno-sanitize=fuzzer-no-link)
      endif()
    endforeach()
  endif()
endif()
