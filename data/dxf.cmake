# The templates of the DXF export, "dxfout0.txt", "dxfout1.txt" and
# "dxfout2.txt", written from their one source into the library directory
# (no "dxfout0.dat" ships: the export's built-in character map serves).
set(DXF_TEMPLATE_DIR ${CMAKE_BINARY_DIR}/dxf)
set(DXF_TEMPLATES ${DXF_TEMPLATE_DIR}/dxfout0.txt ${DXF_TEMPLATE_DIR}/dxfout1.txt ${DXF_TEMPLATE_DIR}/dxfout2.txt)
add_custom_command(
  OUTPUT ${DXF_TEMPLATES}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_dxfout.py ${PROJECT_SOURCE_DIR}/data/dxf/dxfout.src
          ${DXF_TEMPLATE_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_dxfout.py ${PROJECT_SOURCE_DIR}/data/dxf/dxfout.src
  COMMENT "DXF export templates dxfout0.txt to dxfout2.txt"
  VERBATIM)
add_custom_target(dxf_templates ALL DEPENDS ${DXF_TEMPLATES})
q_install_lib(${DXF_TEMPLATES})
