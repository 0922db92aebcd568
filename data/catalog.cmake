# Shipped configuration of the drawing catalogue: the attribute definitions,
# the column file, the template list, two drawing templates and the
# collation order of catalogue texts, written from
# the one source data/catalog/defaults.txt by tools/gen_catalog_defaults.py
# (their comment lines are message texts) and installed in lib/cfg.
set(QUORLIN_CATALOG_DIR ${CMAKE_BINARY_DIR}/catalog_cfg)
set(catalog_outputs)
foreach(name stand.ams stand.ems stand.xms titleblk.ims partlist.ims sort.con)
  list(APPEND catalog_outputs ${QUORLIN_CATALOG_DIR}/${name})
endforeach()
add_custom_command(
  OUTPUT ${catalog_outputs}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_catalog_defaults.py ${PROJECT_SOURCE_DIR}/data/catalog/defaults.txt
          ${PROJECT_SOURCE_DIR}/data/lang/messages.en.txt ${QUORLIN_CATALOG_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_catalog_defaults.py ${PROJECT_SOURCE_DIR}/data/catalog/defaults.txt
          ${PROJECT_SOURCE_DIR}/data/lang/messages.en.txt
  COMMENT "Shipped catalogue configuration files"
  VERBATIM)
add_custom_target(catalog_defaults ALL DEPENDS ${catalog_outputs})
q_install_cfg(${catalog_outputs})

# The frame lines and captions of the placed templates, drawn from
# data/catalog/frames.txt, shipped in lib/cfg beside the templates.
q_drawing_pictures(catalog_frames ${PROJECT_SOURCE_DIR}/data/catalog/frames.txt ${QUORLIN_CATALOG_DIR}/frames
                   cfg "Frames of the shipped drawing templates")
