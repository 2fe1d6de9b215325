# vek_add_test(NAME [MOC] SOURCES... LIBS...) builds one GoogleTest program and registers
# each of its suites with CTest as one entry (a process per suite, not per case:
# starting a program with the sanitizers, Qt and often the browser engine costs
# more than most cases). Every program runs on Qt's offscreen platform with a
# 1920x1080 screen and a temporary program folder per case; tests/support's main
# sets that up, so a program runs the same under CTest and by hand.
function(vek_add_test name)
  cmake_parse_arguments(T "MOC" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ${T_MOC})
  target_link_libraries(${name} PRIVATE vek_test_support ${T_LIBS} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM vek_test_pch)
  vek_compile_together(${name})
  vek_register_suites(${name})
endfunction()

set(VEK_LIST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VekListSuites.cmake)

# The suites are listed once the program is linked; until then CTest shows
# the program as not built.
function(vek_register_suites name)
  set(listed "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D NAME=${name} -D OUTPUT=${listed}
            -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -P ${VEK_LIST_SUITES_SCRIPT}
    VERBATIM)
  file(WRITE "${include_file}"
    "if(EXISTS [=[${listed}]=])\n  include([=[${listed}]=])\nelse()\n"
    "  add_test([=[${name}_NOT_BUILT]=] [=[${name}_NOT_BUILT]=])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
