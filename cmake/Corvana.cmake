# Helpers shared by every folder of the build.

# corvana_test(NAME SOURCES... [LIBS libs...])
# One GoogleTest executable per module; ctest runs it headless.
function(corvana_test name)
  if(NOT CORVANA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} corvana-testsupport GTest::gtest GTest::gtest_main)
  # Tests may look inside the platform library (platform/private.h).
  target_compile_definitions(${name} PRIVATE CORVANA_PLATFORM_INTERNAL)
  # The leak checker's own tracer crash at exit is retried; see lsan-retry.sh.
  add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/lsan-retry.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVANA_SOURCE_DIR=${CMAKE_SOURCE_DIR};CORVANA_BINARY_DIR=${CMAKE_BINARY_DIR};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp"
    TIMEOUT 600)
endfunction()

# corvana_module(TARGET [WINDOWLESS] SOURCES...)
# An in-process automation server: a Qt plug-in in the install's plug-in folder.
# It links the windowed part of the platform unless WINDOWLESS: a module that
# shows no window, loaded by a program without windows, then loads Qt Core only.
function(corvana_module name)
  cmake_parse_arguments(ARG "WINDOWLESS" "" "" ${ARGN})
  add_library(${name} MODULE ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CORVANA_PLUGIN_DIR}
    PREFIX "lib")
  if(ARG_WINDOWLESS)
    target_link_libraries(${name} PRIVATE corvana-platform)
  else()
    target_link_libraries(${name} PRIVATE corvana-platform-gui)
  endif()
endfunction()
