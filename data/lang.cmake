# Language files of quorlin: the message catalogue, the command table, the
# key tables and the menus of each language, generated from the reviewable
# sources in data/lang/ and checked on the way (tools/gen_*.py).  They go to
# the installation's lib directory, where the loaders look first (the key and
# menu files are copied from there into the user's configuration directory on
# first use).
set(QUORLIN_LANG_SRC ${PROJECT_SOURCE_DIR}/data/lang)
set(QUORLIN_LANG_DIR ${CMAKE_BINARY_DIR}/lang)
set(QUORLIN_LANGUAGES en)
# The command dispatcher: what each command runs, against which the
# captions of menus, keys and icons are checked.
set(QUORLIN_DISPATCH_SRC ${PROJECT_SOURCE_DIR}/programs/cmd_table.cpp)

# Every source of the main program: the catalogue is checked against the
# message numbers they name (MSG(n), MSG_SPAN(first, count)).
set(QUORLIN_MESSAGE_USERS)
foreach(dir IN LISTS QUORLIN_MAIN_DIRS)
  file(GLOB_RECURSE users CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  list(APPEND QUORLIN_MESSAGE_USERS ${users})
endforeach()

set(lang_outputs)
foreach(lang IN LISTS QUORLIN_LANGUAGES)
  set(commands_src ${QUORLIN_LANG_SRC}/commands.${lang}.txt)
  add_custom_command(
    OUTPUT ${QUORLIN_LANG_DIR}/estr.${lang}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORLIN_LANG_DIR}
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_messages.py
            ${QUORLIN_LANG_SRC}/messages.${lang}.txt ${QUORLIN_LANG_DIR}/estr.${lang}
            --used-in ${PROJECT_SOURCE_DIR} ${QUORLIN_MAIN_DIRS}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_messages.py ${QUORLIN_LANG_SRC}/messages.${lang}.txt
            ${QUORLIN_MESSAGE_USERS}
    COMMENT "Message catalogue estr.${lang}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${QUORLIN_LANG_DIR}/commands.${lang}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORLIN_LANG_DIR}
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_commands.py
            ${commands_src} ${QUORLIN_LANG_DIR}/commands.${lang}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_commands.py ${commands_src}
    COMMENT "Command table commands.${lang}"
    VERBATIM)
  list(APPEND lang_outputs ${QUORLIN_LANG_DIR}/estr.${lang} ${QUORLIN_LANG_DIR}/commands.${lang})
  # kind of check = file
  foreach(pair ctrlk=ctrlk fkeys=fkeys menu=menu menu=menu3)
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 kind)
    list(GET pair 1 file)
    set(out ${QUORLIN_LANG_DIR}/${file}.${lang})
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORLIN_LANG_DIR}
      COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/gen_langfile.py ${kind}
              ${commands_src} ${QUORLIN_LANG_SRC}/${file}.${lang} ${out}
              --dispatch ${QUORLIN_DISPATCH_SRC}
      DEPENDS ${PROJECT_SOURCE_DIR}/tools/gen_langfile.py ${PROJECT_SOURCE_DIR}/tools/gen_commands.py
              ${PROJECT_SOURCE_DIR}/tools/cmd_dispatch.py ${QUORLIN_DISPATCH_SRC}
              ${commands_src} ${QUORLIN_LANG_SRC}/${file}.${lang}
      COMMENT "Language file ${file}.${lang}"
      VERBATIM)
    list(APPEND lang_outputs ${out})
  endforeach()
endforeach()
add_custom_target(lang_files ALL DEPENDS ${lang_outputs})
q_install_lib(${lang_outputs})

# The language tests read the generated files.
if(TARGET core_lang_tests)
  add_dependencies(core_lang_tests lang_files)
endif()

# The generators refuse faulty sources.
q_add_script_test(lang_generators_test
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/test_lang_generators.py)
