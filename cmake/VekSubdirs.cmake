# Adds every direct subfolder that has a CMakeLists.txt, in name order, so each
# layer's folders can grow without editing their parent. Folders the parent
# already added itself (tests/support, before the suites) are skipped.
function(vek_add_subdirs_with_cmake)
  get_property(added DIRECTORY PROPERTY SUBDIRECTORIES)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt
       AND NOT ${CMAKE_CURRENT_SOURCE_DIR}/${child} IN_LIST added)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
