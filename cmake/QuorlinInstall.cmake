# The installation image: the layout the program expects under its
# installation directory (the one the registry names):
#   bin/   quorlin.exe, the part programs, sketra.exe
#   lib/   language files, fonts, data tables, paths.con
#   lib/cfg/  the shipped default configuration files
# `cmake --install <build>` lays it out under CMAKE_INSTALL_PREFIX; the run
# and test commands use <build>/image.  Generated files are installed by the
# folder that generates them with q_install_lib / q_install_cfg.

set(QUORLIN_IMAGE_DIR ${CMAKE_BINARY_DIR}/image)
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX ${QUORLIN_IMAGE_DIR} CACHE PATH "" FORCE)
endif()

# The target `image` builds what `cmake --install` lays out (tools/run.sh
# builds it alone before it installs): each program installed here becomes
# one of its dependencies, and data/CMakeLists.txt adds the generated data.
# The test image_check finds any installed file the target does not build.
add_custom_target(image)

# q_install_program(target): a program of the installation's bin directory.
function(q_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION bin)
  add_dependencies(image ${target})
endfunction()

# q_install_lib(files... [SUBDIR dir]): run-time files of the lib directory.
function(q_install_lib)
  cmake_parse_arguments(I "" "SUBDIR" "" ${ARGN})
  set(dest lib)
  if(I_SUBDIR)
    set(dest lib/${I_SUBDIR})
  endif()
  install(FILES ${I_UNPARSED_ARGUMENTS} DESTINATION ${dest})
endfunction()

# q_install_cfg(files...): shipped default configuration files (lib/cfg).
function(q_install_cfg)
  install(FILES ${ARGN} DESTINATION lib/cfg)
endfunction()

# Hand-written run-time files under data/lib and data/lib/cfg go to the
# image as they stand.
if(EXISTS ${CMAKE_SOURCE_DIR}/data/lib)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/lib/ DESTINATION lib)
endif()

# Every directory of the installation that the shipped "paths.con" names
# (its '?' lines) is in the image, empty where nothing is installed into it,
# so that a first start finds them all.
foreach(dir blocks symbols help icons macros panels data)
  install(DIRECTORY DESTINATION lib/${dir})
endforeach()
