# vek_compile_together(TARGET): the target's sources compile together, a few
# per unit (CMake's unity build). The files of one target share most of their
# headers and templates, so the build does that work once per unit instead of
# once per file. Names a file keeps to itself (its anonymous namespace) must
# therefore differ between the files of one target. Each file is an included
# file in its unit, for which GCC would flag any class holding a type from the
# anonymous namespace.
function(vek_compile_together target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
