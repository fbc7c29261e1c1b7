# cmake -DFOLDER=DIR -P EmptyFolder.cmake: DIR exists afterwards and holds nothing.
if(NOT FOLDER)
  message(FATAL_ERROR "EmptyFolder.cmake needs -DFOLDER=DIR")
endif()
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
