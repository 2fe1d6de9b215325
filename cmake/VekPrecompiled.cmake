# The precompiled header the client's libraries reuse: the standard and Qt headers that the window
# layer's headers bring into almost every source, parsed once per build instead of once per source.
# Its target defines nothing of its own, since a library may use it only with every macro it was made
# with, and it is position independent like the libraries that use it. A library whose flags do not
# match fails the build (-Winvalid-pch with -Werror) rather than silently parsing everything again.
file(WRITE ${CMAKE_BINARY_DIR}/vek_pch.cpp "")
add_library(vek_pch OBJECT ${CMAKE_BINARY_DIR}/vek_pch.cpp)
set_target_properties(vek_pch PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(vek_pch PRIVATE Qt6::Gui)
target_precompile_headers(vek_pch PRIVATE
  <QFont> <QImage> <QPointer> <QString>
  <algorithm> <cstdint> <filesystem> <functional> <map> <memory> <optional> <string> <string_view> <vector>)

function(vek_reuse_precompiled_header target)
  target_precompile_headers(${target} REUSE_FROM vek_pch)
endfunction()
