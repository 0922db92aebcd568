# The shipped settings of the IGES export, "igesout.con", written from its
# source and the English message catalogue (its comment lines) into
# lib/cfg; the program copies it to the user's configuration directory when
# that has none.
set(IGESOUT_CON ${CMAKE_BINARY_DIR}/cfg/igesout.con)
add_custom_command(
  OUTPUT ${IGESOUT_CON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/cfg
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_igesout.py ${PROJECT_SOURCE_DIR}/data/iges/igesout.src
          ${PROJECT_SOURCE_DIR}/data/lang/messages.en.txt ${IGESOUT_CON}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_igesout.py ${PROJECT_SOURCE_DIR}/data/iges/igesout.src
          ${PROJECT_SOURCE_DIR}/data/lang/messages.en.txt
  COMMENT "IGES export settings igesout.con"
  VERBATIM)
add_custom_target(igesout_con ALL DEPENDS ${IGESOUT_CON})
q_install_cfg(${IGESOUT_CON})
