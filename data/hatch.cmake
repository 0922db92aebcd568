# The shipped hatch patterns "hatch.con", written from their one source and
# the English message catalogue (its header comments) into lib/cfg; the
# program copies it to the user's configuration directory when that has none.
set(HATCH_CON ${CMAKE_BINARY_DIR}/cfg/hatch.con)
add_custom_command(
  OUTPUT ${HATCH_CON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/cfg
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_hatch.py ${PROJECT_SOURCE_DIR}/data/hatch/patterns.src
          ${PROJECT_SOURCE_DIR}/data/lang/messages.en.txt ${HATCH_CON}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_hatch.py ${PROJECT_SOURCE_DIR}/data/hatch/patterns.src
          ${PROJECT_SOURCE_DIR}/data/lang/messages.en.txt
  COMMENT "Hatch patterns hatch.con"
  VERBATIM)
add_custom_target(hatch_con ALL DEPENDS ${HATCH_CON})
q_install_cfg(${HATCH_CON})
