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
