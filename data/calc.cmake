# Data of the engineering calculations: the standard tables (data/calc/*.dat,
# installed as they stand) and the scheme pictures of their dialogs, drawn
# from the one source data/calc/pictures.txt into drawing files by
# tools/gen_pictures.py.  Both go to the data directory lib/data/, where the
# calculations look for them (sys_data_dir).
set(QUORLIN_CALC_SRC ${PROJECT_SOURCE_DIR}/data/calc)
set(QUORLIN_CALC_DIR ${CMAKE_BINARY_DIR}/calc)

file(GLOB calc_tables CONFIGURE_DEPENDS ${QUORLIN_CALC_SRC}/*.dat)
q_install_lib(${calc_tables} SUBDIR data)

q_drawing_pictures(calc_pictures ${QUORLIN_CALC_SRC}/pictures.txt ${QUORLIN_CALC_DIR} data
                   "Scheme pictures of the calculations")

# The V-belt tables "023111.dat" and "023110.dat", written from their one
# source data/calc/belts.txt (types, the rating formula's constants, datum
# lengths, factors) by tools/gen_belt_tables.py, which checks it first.
set(belt_tables ${QUORLIN_CALC_DIR}/023111.dat ${QUORLIN_CALC_DIR}/023110.dat)
add_custom_command(OUTPUT ${belt_tables}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORLIN_CALC_DIR}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_belt_tables.py ${QUORLIN_CALC_SRC}/belts.txt ${belt_tables}
  DEPENDS ${QUORLIN_CALC_SRC}/belts.txt ${PROJECT_SOURCE_DIR}/tools/gen_belt_tables.py
  COMMENT "V-belt tables")
add_custom_target(belt_tables ALL DEPENDS ${belt_tables})
q_install_lib(${belt_tables} SUBDIR data)

# The calculation tests read the generated pictures and tables.
if(TARGET mech_tests)
  add_dependencies(mech_tests calc_pictures belt_tables)
endif()

# The belt table generator: the shipped tables against the formula and the
# standard lengths, and faulty sources refused.
q_add_script_test(mech_belt_tables_generator_test
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/test_gen_belt_tables.py)

# The generator refuses faulty sources.
q_add_script_test(mech_pictures_generator_test
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/test_gen_pictures.py)
