# Part libraries: the ".pdt" files of every part program, written from the
# sources data/parts/*.txt (one text a family of parts) by
# tools/gen_partlibs.py into <build>/parts, and installed beside the part
# programs in bin/, where the part command looks for them (sys_part_dir).
set(QUORLIN_PARTS_SRC ${PROJECT_SOURCE_DIR}/data/parts)
set(QUORLIN_PARTS_DIR ${CMAKE_BINARY_DIR}/parts)

file(GLOB parts_sources CONFIGURE_DEPENDS ${QUORLIN_PARTS_SRC}/*.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${parts_sources})
set(parts_outputs ${QUORLIN_PARTS_DIR}/libraries.txt)
foreach(src IN LISTS parts_sources)
  file(STRINGS ${src} lib_lines REGEX "^library[ \t]")
  foreach(line IN LISTS lib_lines)
    string(REGEX REPLACE "^library[ \t]+([^ \t]+).*" "\\1" name "${line}")
    list(APPEND parts_outputs ${QUORLIN_PARTS_DIR}/${name}.pdt)
  endforeach()
endforeach()
add_custom_command(
  OUTPUT ${parts_outputs}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_partlibs.py ${QUORLIN_PARTS_DIR} ${parts_sources}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_partlibs.py ${parts_sources}
  COMMENT "Part libraries"
  VERBATIM)
add_custom_target(part_libraries ALL DEPENDS ${parts_outputs})
list(REMOVE_ITEM parts_outputs ${QUORLIN_PARTS_DIR}/libraries.txt)
install(FILES ${parts_outputs} DESTINATION bin)

# The generator refuses faulty sources.
q_add_script_test(mech_partlibs_generator_test
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/test_gen_partlibs.py)

# The library test inserts every row with the real programs.
if(TARGET mech_library_rows_test)
  get_property(part_programs GLOBAL PROPERTY QUORLIN_PART_PROGRAMS)
  add_dependencies(mech_library_rows_test part_libraries ${part_programs})
endif()
