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
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_partlibs.py ${PROJECT_SOURCE_DIR}/partprog/suite/views.txt ${parts_sources}
  COMMENT "Part libraries"
  VERBATIM)
add_custom_target(part_libraries ALL DEPENDS ${parts_outputs})
list(REMOVE_ITEM parts_outputs ${QUORLIN_PARTS_DIR}/libraries.txt)
install(FILES ${parts_outputs} DESTINATION bin)

# The pictures: "<library>.dwb" beside each library, its middle row drawn by
# its program and placed through the part command's own road, made by the
# library test's program in its picture mode.  They are part of the default
# build and of every installation: the step runs under Wine on a display of
# its own (a private Xvfb and prefix in <build>/wine-pictures, started for
# the step and stopped after it), again whenever a library, a part program
# or the source of the picture mode changes (not on every link of the
# test's program, which would make every build of the tree wait for them).
set(parts_pictures)
foreach(pdt IN LISTS parts_outputs)
  string(REGEX REPLACE "\\.pdt$" ".dwb" dwb "${pdt}")
  list(APPEND parts_pictures ${dwb})
endforeach()
q_win_path(pictures_wbin ${CMAKE_BINARY_DIR})
q_win_path(pictures_wdir ${QUORLIN_PARTS_DIR})
get_property(picture_programs GLOBAL PROPERTY QUORLIN_PART_PROGRAMS)
add_custom_command(
  OUTPUT ${parts_pictures}
  COMMAND ${CMAKE_COMMAND} -E env QUORLIN_BINARY_DIR=${pictures_wbin} LIB_ROWS_PICTURES=${pictures_wdir}
          ${QUORLIN_WINE_ENV} once ${CMAKE_BINARY_DIR}/wine-pictures
          $<TARGET_FILE:mech_library_rows_test> --gtest_color=no --gtest_brief=1
  DEPENDS ${parts_outputs} ${picture_programs} ${PROJECT_SOURCE_DIR}/mech/library/tests/lib_rows_test.cpp
  WORKING_DIRECTORY ${QUORLIN_PARTS_DIR}
  COMMENT "Pictures of the part libraries"
  VERBATIM)
add_custom_target(part_pictures ALL DEPENDS ${parts_pictures})
add_dependencies(part_pictures part_libraries mech_library_rows_test lang_files fonts)
install(FILES ${parts_pictures} DESTINATION bin)

# The generator refuses faulty sources.
q_add_script_test(mech_partlibs_generator_test
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/test_gen_partlibs.py)

# The library test inserts every row with the real programs.
add_dependencies(mech_library_rows_test part_libraries ${picture_programs})

# The installed libraries in quorlin.exe from the installation image: the
# pictures in the part dialog, a library of each family, and rows placed.
q_add_script_test(mech_part_libraries
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/mech/library/tests/quorlin_libraries_test.py ${CMAKE_BINARY_DIR}
  TIMEOUT 420 TYPES_ON_DISPLAY)

