# The pictures of the primitive dialogs, drawn from the one source
# data/vol3/pictures.txt into drawing files by tools/gen_pictures.py; they go
# to the data directory's "vol3" folder, where the dialogs look for them.
q_drawing_pictures(vol3_pictures ${PROJECT_SOURCE_DIR}/data/vol3/pictures.txt ${CMAKE_BINARY_DIR}/vol3
                   data/vol3 "Pictures of the primitive dialogs")

# The primitive tests read the generated pictures.
if(TARGET solid3d_tests)
  add_dependencies(solid3d_tests vol3_pictures)
endif()
