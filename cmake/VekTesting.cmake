# vek_add_test(NAME SOURCES... LIBS...) builds one GoogleTest suite and registers
# its cases with CTest. Every suite runs on Qt's offscreen platform with a
# 1920x1080 screen and its own temporary program folder (see tests/support).
function(vek_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE vek_test_support ${T_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT_MODIFICATION "${VEK_TEST_ENV}"
               TIMEOUT 120)
endfunction()

include(GoogleTest)
set(VEK_TEST_ENV
  "QT_QPA_PLATFORM=set:offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/support/screen-1920x1080.json"
  "QTWEBENGINE_DISABLE_SANDBOX=set:1"
  "QTWEBENGINE_CHROMIUM_FLAGS=set:--disable-gpu"
  "VEK_SOURCE_DIR=set:${CMAKE_SOURCE_DIR}"
  "VEK_PROGRAM_DIR=set:${CMAKE_BINARY_DIR}/bin")
