# vek_add_test(NAME SOURCES... LIBS...) builds one GoogleTest suite and registers
# its cases with CTest. Every suite runs on Qt's offscreen platform with a
# 1920x1080 screen and its own temporary program folder; tests/support's main
# sets that up, so a suite runs the same under CTest and by hand.
function(vek_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE vek_test_support ${T_LIBS} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM vek_test_pch)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

include(GoogleTest)
