# Test support: GoogleTest from Debian's sources, and every test .exe run
# under Wine inside the build tree's private prefix and Xvfb display.

enable_testing()

set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

set(QUORLIN_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
set(QUORLIN_WINE_ENV ${CMAKE_SOURCE_DIR}/tools/wine-env.sh)
set(QUORLIN_TEST_WORK ${CMAKE_BINARY_DIR}/testwork)

# The emulator: wine inside the build tree's private environment.
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORLIN_WINE_ENV} run ${QUORLIN_WINE_DIR})

# Start and stop of the environment as a ctest fixture, so that the stop runs
# also when tests fail.
add_test(NAME wine_start COMMAND ${QUORLIN_WINE_ENV} start ${QUORLIN_WINE_DIR})
add_test(NAME wine_stop COMMAND ${QUORLIN_WINE_ENV} stop ${QUORLIN_WINE_DIR})
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 180)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)

# Tests that type on the display (real X input through xdotool) run in a pool
# of environments of their own, each with its own Xvfb and prefix: keys go to
# whichever window has the focus, so no other test's windows may share a
# display.  A typed test takes a free environment of the pool when it starts
# (tools/wine-env.sh pool), so up to QUORLIN_INPUT_DISPLAYS of them run side by
# side; the environments start on first use and stop after the last test.
# One display a core the configuring process may run on (nproc, so that a
# run pinned to some cores gets as many): a typed test mostly waits for the
# program it drives, and ctest -j bounds how many run at once.
set(QUORLIN_INPUT_WINE_DIR ${CMAKE_BINARY_DIR}/wine-input)
execute_process(COMMAND nproc OUTPUT_VARIABLE q_cores OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT q_cores MATCHES "^[1-9][0-9]*$")
  cmake_host_system_information(RESULT q_cores QUERY NUMBER_OF_LOGICAL_CORES)
endif()
set(QUORLIN_INPUT_DISPLAYS ${q_cores} CACHE STRING "Private displays for the tests that type keys")
# ctest hands the displays out as a resource (tools/test.sh gives it this
# file), so a typed test waits for a free display before it starts and its
# timeout counts only its own run.
set(QUORLIN_DISPLAY_SPEC ${CMAKE_BINARY_DIR}/displays.json)
set(spec_ids "")
foreach(i RANGE 1 ${QUORLIN_INPUT_DISPLAYS})
  if(spec_ids)
    string(APPEND spec_ids ", ")
  endif()
  string(APPEND spec_ids "{\"id\": \"${i}\", \"slots\": 1}")
endforeach()
file(WRITE ${QUORLIN_DISPLAY_SPEC}
     "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"displays\": [${spec_ids}]}]}\n")
add_test(NAME wine_input_stop COMMAND ${QUORLIN_WINE_ENV} pool-stop ${QUORLIN_INPUT_WINE_DIR})
set_tests_properties(wine_input_stop PROPERTIES FIXTURES_CLEANUP wine_input)

# q_add_test(NAME name COMMAND cmd... [other add_test arguments])
# add_test run in a working directory of its own, <build>/testwork/NAME, so
# that no test sees the files another one left behind and no result depends
# on the order the tests ran in.
function(q_add_test)
  cmake_parse_arguments(T "" "NAME" "" ${ARGN})
  set(work ${QUORLIN_TEST_WORK}/${T_NAME})
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ${T_NAME} ${T_UNPARSED_ARGUMENTS} WORKING_DIRECTORY ${work})
endfunction()

# Windows form of a path in the build or source tree (Wine maps / to Z:).
function(q_win_path out path)
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

# q_add_gtest(NAME SOURCES src... [LIBS lib...] [TIMEOUT s] [OWN_DISPLAY] [DIALOGS])
# One GoogleTest executable and one ctest entry, run under Wine in a working
# directory of its own, <build>/testwork/NAME.  The test sees the trees as
# Windows paths in QUORLIN_SOURCE_DIR, QUORLIN_BINARY_DIR and QUORLIN_TEST_DIR.
# DIALOGS: the test answers the program's dialogs as a user would; the
# helpers it does that with (the dialog user, the UI and command fixtures,
# the dialog support) are built into it.
function(q_add_gtest name)
  cmake_parse_arguments(T "OWN_DISPLAY;DIALOGS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(T_DIALOGS)
    list(APPEND T_SOURCES ${CMAKE_SOURCE_DIR}/draft2d/tests/dialog_user.cpp
         ${CMAKE_SOURCE_DIR}/ui/tests/ui_fixture.cpp ${CMAKE_SOURCE_DIR}/ui/tests/dlg_support.cpp
         ${CMAKE_SOURCE_DIR}/command/tests/cmd_fixture.cpp)
  endif()
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/core/tests/test_watchdog.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  # A test builds the texts it expects from the catalogue the way the
  # program shows them; its formats need not be literals.
  target_compile_options(${name} PRIVATE -Wno-format-nonliteral)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # The watchdog names a test that hangs and stops the program shortly before
  # ctest would kill it silently.
  math(EXPR limit "${T_TIMEOUT} - 15")
  set(work ${QUORLIN_TEST_WORK}/${name})
  file(MAKE_DIRECTORY ${work})
  q_win_path(wsrc ${CMAKE_SOURCE_DIR})
  q_win_path(wbin ${CMAKE_BINARY_DIR})
  q_win_path(wwork ${work})
  set(fixture wine)
  if(T_OWN_DISPLAY)
    # The test moves the pointer or waits for the keyboard focus: it runs
    # on a display of the pool, where no other program's window lies over
    # its own.
    add_test(NAME ${name}
             COMMAND ${QUORLIN_WINE_ENV} pool-run ${QUORLIN_INPUT_WINE_DIR} ${QUORLIN_INPUT_DISPLAYS}
                     $<TARGET_FILE:${name}> --gtest_color=no
             WORKING_DIRECTORY ${work})
    set(fixture wine_input)
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS "displays:1")
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no WORKING_DIRECTORY ${work})
  endif()
  set_tests_properties(${name} PROPERTIES
    FIXTURES_REQUIRED ${fixture}
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QUORLIN_SOURCE_DIR=${wsrc};QUORLIN_BINARY_DIR=${wbin};QUORLIN_TEST_DIR=${wwork};QUORLIN_TEST_LIMIT=${limit}")
endfunction()

# q_add_script_test(NAME COMMAND cmd... [TIMEOUT s] [TYPES_ON_DISPLAY])
# A test driven from Linux (a shell or Python script that runs programs under
# Wine and reads their files back with independent tools).  It gets the same
# environment and QUORLIN_WINE_ENV / QUORLIN_WINE_DIR to start programs.
# TYPES_ON_DISPLAY: the test sends real keys or clicks to the display; it runs
# in a free environment of the input pool (QUORLIN_WINE_DIR names it).
function(q_add_script_test name)
  cmake_parse_arguments(T "TYPES_ON_DISPLAY" "TIMEOUT" "COMMAND" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(work ${QUORLIN_TEST_WORK}/${name})
  file(MAKE_DIRECTORY ${work})
  set(wine_dir ${QUORLIN_WINE_DIR})
  set(fixture wine)
  set(command ${T_COMMAND})
  if(T_TYPES_ON_DISPLAY)
    set(wine_dir ${QUORLIN_INPUT_WINE_DIR})
    set(fixture wine_input)
    set(command ${QUORLIN_WINE_ENV} pool ${QUORLIN_INPUT_WINE_DIR} ${QUORLIN_INPUT_DISPLAYS} ${T_COMMAND})
  endif()
  add_test(NAME ${name} COMMAND ${command} WORKING_DIRECTORY ${work})
  if(T_TYPES_ON_DISPLAY)
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS "displays:1")
  endif()
  set_tests_properties(${name} PROPERTIES
    FIXTURES_REQUIRED ${fixture}
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QUORLIN_WINE_ENV=${QUORLIN_WINE_ENV};QUORLIN_WINE_DIR=${wine_dir};QUORLIN_SOURCE_DIR=${CMAKE_SOURCE_DIR};QUORLIN_BINARY_DIR=${CMAKE_BINARY_DIR};QUORLIN_TEST_DIR=${work};QUORLIN_INSTALL_DIR=${QUORLIN_IMAGE_DIR}")
endfunction()

# q_script_tests(ROW...)
# The script tests of a folder from one table, a row a test:
#   TYPED name timeout [interpreter] script [argument...]
#   TEST  name timeout [interpreter] script [argument...]
# each as q_add_script_test(name COMMAND interpreter script argument...
# TIMEOUT timeout), a TYPED row with TYPES_ON_DISPLAY.  The script (the
# first word that ends in .py or .sh) is a path from the folder of the
# CMakeLists; the interpreter is python3 for a .py script and sh for a .sh
# one unless the row names another.
function(q_script_tests)
  set(row "")
  foreach(word IN LISTS ARGN ITEMS TEST)
    if(word STREQUAL "TEST" OR word STREQUAL "TYPED")
      if(row)
        q_script_test_row(${row})
      endif()
      set(row ${word})
    else()
      list(APPEND row ${word})
    endif()
  endforeach()
endfunction()

function(q_script_test_row kind name timeout)
  set(command "")
  set(script "")
  foreach(word IN LISTS ARGN)
    if(NOT script AND word MATCHES "\\.(py|sh)$")
      set(script ${word})
      if(NOT IS_ABSOLUTE "${word}")
        set(word ${CMAKE_CURRENT_SOURCE_DIR}/${word})
      endif()
      if(NOT command)
        if(script MATCHES "\\.py$")
          set(command python3)
        else()
          set(command sh)
        endif()
      endif()
    endif()
    list(APPEND command ${word})
  endforeach()
  if(NOT script)
    message(FATAL_ERROR "q_script_tests: the row of ${name} names no script")
  endif()
  set(typed "")
  if(kind STREQUAL "TYPED")
    set(typed TYPES_ON_DISPLAY)
  endif()
  q_add_script_test(${name} COMMAND ${command} TIMEOUT ${timeout} ${typed})
endfunction()

# q_smoke_test(name COMMAND program arg... [BINARY_DIR] [SOURCE_DIR])
# One short run of a program of the build under Wine (q_add_test) that must
# end well within 120 s.  BINARY_DIR / SOURCE_DIR: the program finds the
# build tree / the source tree through QUORLIN_BINARY_DIR / QUORLIN_SOURCE_DIR
# (Windows paths).
function(q_smoke_test name)
  cmake_parse_arguments(T "BINARY_DIR;SOURCE_DIR" "" "COMMAND" ${ARGN})
  q_add_test(NAME ${name} COMMAND ${T_COMMAND})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 120)
  if(T_BINARY_DIR)
    q_win_path(wbin ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QUORLIN_BINARY_DIR=${wbin}")
  elseif(T_SOURCE_DIR)
    q_win_path(wsrc ${CMAKE_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QUORLIN_SOURCE_DIR=${wsrc}")
  endif()
endfunction()

# q_bench(name SOURCES src... [LIBS lib...] [DEPENDS target...] SMOKE arg...
#         [TEST test] [BINARY_DIR] [SOURCE_DIR])
# A benchmark program (run by hand with its full sizes, not a timed test)
# and its smoke test, name_smoke unless TEST names it: the program run once
# with the small SMOKE arguments, as q_smoke_test.
function(q_bench name)
  cmake_parse_arguments(T "BINARY_DIR;SOURCE_DIR" "TEST" "SOURCES;LIBS;DEPENDS;SMOKE" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  if(NOT T_TEST)
    set(T_TEST ${name}_smoke)
  endif()
  set(dirs "")
  if(T_BINARY_DIR)
    list(APPEND dirs BINARY_DIR)
  endif()
  if(T_SOURCE_DIR)
    list(APPEND dirs SOURCE_DIR)
  endif()
  q_smoke_test(${T_TEST} COMMAND ${name} ${T_SMOKE} ${dirs})
endfunction()
