# Stroke fonts: the ".fon" files of the font list, converted at build time
# from the public-domain Hershey fonts (Debian's hershey-fonts-data) and
# installed into the library directory, where the font loader finds them.
set(QUORLIN_HERSHEY_DIR /usr/share/hershey-fonts CACHE PATH "Directory of the Hershey .jhf fonts")
set(QUORLIN_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)

# font name = Hershey face, a "+" after it for its block letters (the small
# letters drawn as capitals).  Each font of the list draws a picture of its
# own: futural and futuram hold the letters of rowmans and rowmand.
set(QUORLIN_FONTS
  simplex=rowmans
  simplex1=futural+
  block=futuram+
  duplex=rowmand
  triplex=rowmant
  iduplex=timesi
  itriplex=timesib)

set(font_outputs)
foreach(pair IN LISTS QUORLIN_FONTS)
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 font)
  list(GET pair 1 face)
  set(options)
  if(face MATCHES "\\+$")
    string(REPLACE "+" "" face ${face})
    set(options --capitals)
  endif()
  set(out ${QUORLIN_FONT_DIR}/${font}.fon)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORLIN_FONT_DIR}
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/hershey2fon.py ${options} ${QUORLIN_HERSHEY_DIR}/${face}.jhf ${out}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/hershey2fon.py ${PROJECT_SOURCE_DIR}/tools/jhf.py ${QUORLIN_HERSHEY_DIR}/${face}.jhf
    COMMENT "Stroke font ${font}.fon from ${face}.jhf"
    VERBATIM)
  list(APPEND font_outputs ${out})
endforeach()
# The Cyrillic font: the Latin face for 32 to 127, the Cyrillic letters on
# their code-page 866 codes.
set(out ${QUORLIN_FONT_DIR}/azbuka.fon)
add_custom_command(
  OUTPUT ${out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORLIN_FONT_DIR}
  COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/hershey2fon.py --cyrillic ${QUORLIN_HERSHEY_DIR}/cyrillic.jhf
          ${QUORLIN_HERSHEY_DIR}/timesr.jhf ${out}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/hershey2fon.py ${PROJECT_SOURCE_DIR}/tools/jhf.py
          ${QUORLIN_HERSHEY_DIR}/cyrillic.jhf ${QUORLIN_HERSHEY_DIR}/timesr.jhf
  COMMENT "Stroke font azbuka.fon from cyrillic.jhf and timesr.jhf"
  VERBATIM)
list(APPEND font_outputs ${out})
add_custom_target(fonts ALL DEPENDS ${font_outputs})
q_install_lib(${font_outputs})
