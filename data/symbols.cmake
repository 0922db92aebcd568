# The starter symbol library "drawing.sym" (lib/symbols), written from its
# one reviewable source data/symbols/drawing.txt.
set(SYMBOL_LIBRARY ${CMAKE_BINARY_DIR}/symbols/drawing.sym)
add_custom_command(
  OUTPUT ${SYMBOL_LIBRARY}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/symbols
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_symbols.py ${PROJECT_SOURCE_DIR}/data/symbols/drawing.txt
          ${SYMBOL_LIBRARY}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_symbols.py ${PROJECT_SOURCE_DIR}/data/symbols/drawing.txt
  COMMENT "Symbol library drawing.sym"
  VERBATIM)
add_custom_target(symbol_library ALL DEPENDS ${SYMBOL_LIBRARY})
q_install_lib(${SYMBOL_LIBRARY} SUBDIR symbols)

# The welding symbols: the libraries weld.sym and weldsup.sym (lib/symbols)
# and the picture menus weld1 and welda11 (lib/panels), from the one source
# data/symbols/weld.txt; the welding process list technum.dat (lib/data).
set(WELD_SOURCE ${PROJECT_SOURCE_DIR}/data/symbols/weld.txt)
set(WELD_SYMBOL_FILES ${CMAKE_BINARY_DIR}/symbols/weld.sym ${CMAKE_BINARY_DIR}/symbols/weldsup.sym)
set(WELD_PANEL_FILES ${CMAKE_BINARY_DIR}/panels/weld1.glm ${CMAKE_BINARY_DIR}/panels/weld1.dwb
                     ${CMAKE_BINARY_DIR}/panels/welda11.glm ${CMAKE_BINARY_DIR}/panels/welda11.dwb)
add_custom_command(
  OUTPUT ${WELD_SYMBOL_FILES} ${WELD_PANEL_FILES}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_weld_menus.py ${WELD_SOURCE} ${CMAKE_BINARY_DIR}/symbols
          ${CMAKE_BINARY_DIR}/panels
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_weld_menus.py ${PROJECT_SOURCE_DIR}/tools/gen_symbols.py
          ${PROJECT_SOURCE_DIR}/tools/gen_pictures.py ${WELD_SOURCE}
  COMMENT "Welding symbol libraries and picture menus"
  VERBATIM)
add_custom_target(weld_symbols ALL DEPENDS ${WELD_SYMBOL_FILES} ${WELD_PANEL_FILES})
q_install_lib(${WELD_SYMBOL_FILES} SUBDIR symbols)
q_install_lib(${WELD_PANEL_FILES} SUBDIR panels)
q_install_lib(${PROJECT_SOURCE_DIR}/data/symbols/technum.dat SUBDIR data)

# The tolerance symbols: the library tol.sym (lib/symbols) and the picture
# menu tol1 (lib/panels), from data/symbols/tol.txt.
set(TOL_SOURCE ${PROJECT_SOURCE_DIR}/data/symbols/tol.txt)
set(TOL_SYMBOL_FILES ${CMAKE_BINARY_DIR}/symbols/tol.sym)
set(TOL_PANEL_FILES ${CMAKE_BINARY_DIR}/panels/tol1.glm ${CMAKE_BINARY_DIR}/panels/tol1.dwb)
add_custom_command(
  OUTPUT ${TOL_SYMBOL_FILES} ${TOL_PANEL_FILES}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_weld_menus.py ${TOL_SOURCE} ${CMAKE_BINARY_DIR}/symbols
          ${CMAKE_BINARY_DIR}/panels
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_weld_menus.py ${PROJECT_SOURCE_DIR}/tools/gen_symbols.py
          ${PROJECT_SOURCE_DIR}/tools/gen_pictures.py ${TOL_SOURCE}
  COMMENT "Tolerance symbol library and picture menu"
  VERBATIM)
add_custom_target(tol_symbols ALL DEPENDS ${TOL_SYMBOL_FILES} ${TOL_PANEL_FILES})
q_install_lib(${TOL_SYMBOL_FILES} SUBDIR symbols)
q_install_lib(${TOL_PANEL_FILES} SUBDIR panels)
