# The property checks shared by the fuzz targets and the regression suite:
# vilk_fuzz_properties (exchange, conversion, COLLADA) and, when the window
# flow is built, vilk_fuzz_settings (the settings file on the tests' fake
# window). Included once, from whichever folder needs them first.
set(_fuzz_dir ${PROJECT_SOURCE_DIR}/fuzz)
add_library(vilk_fuzz_properties STATIC ${_fuzz_dir}/Properties.cpp)
target_include_directories(vilk_fuzz_properties PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(vilk_fuzz_properties PUBLIC
  vilk_export vilk_convert vilk_exchange vilk_model vilk_util vilk_platform)
vilk_warnings(vilk_fuzz_properties)

if(TARGET vilk_app)
  add_library(vilk_fuzz_settings STATIC ${_fuzz_dir}/SettingsProperties.cpp)
  target_include_directories(vilk_fuzz_settings PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(vilk_fuzz_settings PUBLIC vilk_fuzz_properties vilk_app)
  vilk_warnings(vilk_fuzz_settings)
endif()

if(VILK_FUZZ)
  # The checks are the judge, not the subject: no coverage feedback from them,
  # so the fuzzer spends its time on the code under test.
  foreach(t vilk_fuzz_properties vilk_fuzz_settings)
    if(TARGET ${t})
      target_compile_options(${t} PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
  endforeach()
endif()
