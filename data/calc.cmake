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

# The calculation tests read the generated pictures.
if(TARGET mech_tests)
  add_dependencies(mech_tests calc_pictures)
endif()

# The generator refuses faulty sources.
q_add_script_test(mech_pictures_generator_test
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/test_gen_pictures.py)
