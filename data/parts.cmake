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

# The pictures: "<library>.dwb" beside each library, its middle row drawn by
# its program and placed through the part command's own road, made under
# Wine on a display of the input pool by the library test's program in its
# picture mode.  `cmake --build <build> --target part_pictures` makes them
# (it needs Wine and Xvfb, as the tests do); the install copies those made.
set(parts_pictures)
foreach(pdt IN LISTS parts_outputs)
  string(REGEX REPLACE "\\.pdt$" ".dwb" dwb "${pdt}")
  list(APPEND parts_pictures ${dwb})
endforeach()
if(TARGET mech_library_rows_test)
  q_win_path(pictures_wbin ${CMAKE_BINARY_DIR})
  q_win_path(pictures_wdir ${QUORLIN_PARTS_DIR})
  get_property(picture_programs GLOBAL PROPERTY QUORLIN_PART_PROGRAMS)
  add_custom_target(part_pictures
    COMMAND ${CMAKE_COMMAND} -E env QUORLIN_BINARY_DIR=${pictures_wbin} LIB_ROWS_PICTURES=${pictures_wdir}
            ${QUORLIN_WINE_ENV} pool-run ${QUORLIN_INPUT_WINE_DIR} ${QUORLIN_INPUT_DISPLAYS}
            $<TARGET_FILE:mech_library_rows_test> --gtest_color=no
    WORKING_DIRECTORY ${QUORLIN_PARTS_DIR}
    COMMENT "Pictures of the part libraries"
    VERBATIM)
  add_dependencies(part_pictures part_libraries mech_library_rows_test ${picture_programs})
endif()
install(FILES ${parts_pictures} DESTINATION bin OPTIONAL)

# The generator refuses faulty sources.
q_add_script_test(mech_partlibs_generator_test
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/test_gen_partlibs.py)

# The library test inserts every row with the real programs.
if(TARGET mech_library_rows_test)
  get_property(part_programs GLOBAL PROPERTY QUORLIN_PART_PROGRAMS)
  add_dependencies(mech_library_rows_test part_libraries ${part_programs})
endif()

# The installed libraries in quorlin.exe from the installation image.
q_add_script_test(mech_part_libraries
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/mech/library/tests/quorlin_libraries_test.py ${CMAKE_BINARY_DIR}
  TIMEOUT 300 TYPES_ON_DISPLAY)
