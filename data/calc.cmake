# Data of the engineering calculations: the standard tables (data/calc/*.dat,
# installed as they stand) and the scheme pictures of their dialogs, drawn
# from the one source data/calc/pictures.txt into drawing files by
# tools/gen_pictures.py.  Both go to the data directory lib/data/, where the
# calculations look for them (sys_data_dir).
set(QUORLIN_CALC_SRC ${PROJECT_SOURCE_DIR}/data/calc)
set(QUORLIN_CALC_DIR ${CMAKE_BINARY_DIR}/calc)

file(GLOB calc_tables CONFIGURE_DEPENDS ${QUORLIN_CALC_SRC}/*.dat)
q_install_lib(${calc_tables} SUBDIR data)

# One drawing file a picture of the source; a new picture reconfigures.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORLIN_CALC_SRC}/pictures.txt)
file(STRINGS ${QUORLIN_CALC_SRC}/pictures.txt picture_lines REGEX "^picture[ \t]")
set(picture_outputs)
foreach(line IN LISTS picture_lines)
  string(REGEX REPLACE "^picture[ \t]+([^ \t]+).*" "\\1" name "${line}")
  list(APPEND picture_outputs ${QUORLIN_CALC_DIR}/${name}.dwb)
endforeach()
add_custom_command(
  OUTPUT ${picture_outputs}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_pictures.py ${QUORLIN_CALC_SRC}/pictures.txt ${QUORLIN_CALC_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_pictures.py ${QUORLIN_CALC_SRC}/pictures.txt
  COMMENT "Scheme pictures of the calculations"
  VERBATIM)
add_custom_target(calc_pictures ALL DEPENDS ${picture_outputs})
q_install_lib(${picture_outputs} SUBDIR data)

# The calculation tests read the generated pictures.
if(TARGET mech_tests)
  add_dependencies(mech_tests calc_pictures)
endif()

# The generator refuses faulty sources.
q_add_script_test(mech_pictures_generator_test
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/test_gen_pictures.py)
