# The help texts of quorlin (the manual, the 3D manual and the page of
# changes), written from their sources in data/help into lib/help.
set(QUORLIN_HELP_FILES man.en man3.en upgrades.en)
set(help_outputs)
# The manual has a section for every command of the command table.
foreach(name IN LISTS QUORLIN_HELP_FILES)
  set(out ${CMAKE_BINARY_DIR}/help/${name})
  set(table_check)
  set(table_source)
  if(name STREQUAL "man.en")
    set(table_source ${PROJECT_SOURCE_DIR}/data/lang/commands.en.txt)
    set(table_check --commands ${table_source})
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/help
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_help.py ${table_check} ${PROJECT_SOURCE_DIR}/data/help/${name}.src ${out}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_help.py ${PROJECT_SOURCE_DIR}/tools/gen_commands.py
            ${PROJECT_SOURCE_DIR}/data/help/${name}.src ${table_source}
    COMMENT "Help text ${name}"
    VERBATIM)
  list(APPEND help_outputs ${out})
endforeach()
add_custom_target(help_files ALL DEPENDS ${help_outputs})
install(FILES ${help_outputs} DESTINATION lib/help)
