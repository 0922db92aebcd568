# Tests of the DXF export: dxf_tests writes drawings of every kind into its
# "read" folder, and dxf_readers reads each file back with ezdxf (read and
# audit, counts and coordinates against the test's own list) and prints it
# with LibreCAD.
# Debian's interpreter, which has python3-ezdxf.
find_program(DXF_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
file(GLOB DXF_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/dxf*.cpp)
if(DXF_TEST_SOURCES)
  q_add_gtest(dxf_tests SOURCES ${DXF_TEST_SOURCES} LIBS files command ui model2d core)
  add_dependencies(dxf_tests fonts lang_files dxf_templates)
  set_tests_properties(dxf_tests PROPERTIES FIXTURES_SETUP dxf_files)
  q_add_script_test(dxf_readers
    COMMAND ${DXF_SYSTEM_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tests/dxf_readers_test.py
            ${QUORLIN_TEST_WORK}/dxf_tests/read
    TIMEOUT 300)
  set_tests_properties(dxf_readers PROPERTIES FIXTURES_REQUIRED "wine;dxf_files")
endif()

# The exchange benchmark (not a timed test): files/bench/exchange_bench.py
# runs the exports of 100,000 and 1,000,000 entities and ezdxf's reading of
# the DXF file when run by hand; ctest runs a small one.
add_executable(exchange_bench ${PROJECT_SOURCE_DIR}/files/bench/exchange_bench.cpp)
target_link_libraries(exchange_bench PRIVATE files command ui model2d core)
add_dependencies(exchange_bench fonts lang_files dxf_templates igesout_con)
q_add_script_test(exchange_bench_smoke
  COMMAND ${DXF_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/files/bench/exchange_bench.py
          $<TARGET_FILE:exchange_bench> 2000 20000
  TIMEOUT 300)

# The fonts of texts in the export of quorlin.exe: a drawing of texts in the
# block, Cyrillic, simplex and duplex fonts saved as DXF; ezdxf reads each in
# its style and letters, LibreCAD draws the letters of a reference file.
q_add_script_test(quorlin_dxf_texts
  COMMAND ${DXF_SYSTEM_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tests/quorlin_dxf_texts_test.py
  TIMEOUT 200 TYPES_ON_DISPLAY)
