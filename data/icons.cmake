# The icon menu: "imenu.<lang>" (a shipped default configuration file, lib/cfg)
# and its picture sheets (lib/icons, the icon directory of paths.con), made
# from the one source data/icons/icons.txt by tools/gen_icons.py, which checks
# every command text against the command table.
set(QUORLIN_ICON_SRC ${PROJECT_SOURCE_DIR}/data/icons/icons.txt)
set(QUORLIN_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(icon_lang_src ${PROJECT_SOURCE_DIR}/data/lang)
set(icon_lang_dir ${CMAKE_BINARY_DIR}/lang)

# One drawing file a sheet of the source; a new sheet reconfigures.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORLIN_ICON_SRC})
file(STRINGS ${QUORLIN_ICON_SRC} sheet_lines REGEX "^sheet[ \t]")
set(icon_outputs)
foreach(line IN LISTS sheet_lines)
  string(REGEX REPLACE "^sheet[ \t]+([^ \t]+).*" "\\1" name "${line}")
  list(APPEND icon_outputs ${QUORLIN_ICON_DIR}/${name}.dwb)
endforeach()
set(imenu_outputs)
foreach(lang en)
  set(out ${icon_lang_dir}/imenu.${lang})
  add_custom_command(
    OUTPUT ${out} ${icon_outputs}
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_icons.py ${QUORLIN_ICON_SRC}
            ${icon_lang_src}/commands.${lang}.txt ${out} ${QUORLIN_ICON_DIR}
            --dispatch ${PROJECT_SOURCE_DIR}/programs/cmd_table.cpp
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_icons.py ${QUORLIN_ICON_SRC} ${icon_lang_src}/commands.${lang}.txt
            ${PROJECT_SOURCE_DIR}/tools/cmd_dispatch.py ${PROJECT_SOURCE_DIR}/programs/cmd_table.cpp
    COMMENT "Icon menu imenu.${lang} and its sheets"
    VERBATIM)
  list(APPEND imenu_outputs ${out})
endforeach()
add_custom_target(icon_menu ALL DEPENDS ${imenu_outputs} ${icon_outputs})
q_install_cfg(${imenu_outputs})
q_install_lib(${icon_outputs} SUBDIR icons)

# The user-interface tests show the icon menu.
if(TARGET ui_tests)
  add_dependencies(ui_tests icon_menu)
endif()
