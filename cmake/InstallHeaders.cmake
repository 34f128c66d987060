# Installs the headers a program of its own uses: the documented ones (the API reference's
# inputs, listed in docs/Doxyfile.in) and every header of the library they include, directly or
# through others, each under <destination>/<its folder>. Run by `cmake --install` with
# QOR_SOURCE_DIR and QOR_HEADERS_DESTINATION set; the headers are followed at install time, so
# a header a documented one starts to include is installed without configuring again.
cmake_policy(VERSION 3.25)  # also when run as a script (IN_LIST, cmake_path)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

file(READ ${QOR_SOURCE_DIR}/docs/Doxyfile.in doxyfile)
string(REGEX MATCHALL "@PROJECT_SOURCE_DIR@/[A-Za-z0-9_/]+\\.h" inputs "${doxyfile}")
string(REPLACE "@PROJECT_SOURCE_DIR@/" "" todo "${inputs}")
if(NOT todo)
  message(FATAL_ERROR "no documented headers in ${QOR_SOURCE_DIR}/docs/Doxyfile.in")
endif()

set(installed "")
while(todo)
  list(POP_FRONT todo header)
  if(header IN_LIST installed)
    continue()
  endif()
  list(APPEND installed ${header})
  qor_includes_of(${QOR_SOURCE_DIR}/${header} spellings)
  foreach(spelled IN LISTS spellings)
    qor_included_path(${QOR_SOURCE_DIR}/${header} "${spelled}" ${QOR_SOURCE_DIR} path)
    qor_layer_of("${path}" layer)
    if(layer AND EXISTS ${QOR_SOURCE_DIR}/${path})
      list(APPEND todo ${path})
    endif()
  endforeach()
endwhile()

list(SORT installed)
foreach(header IN LISTS installed)
  get_filename_component(folder ${header} DIRECTORY)
  file(INSTALL DESTINATION ${QOR_HEADERS_DESTINATION}/${folder} TYPE FILE
       FILES ${QOR_SOURCE_DIR}/${header})
endforeach()
