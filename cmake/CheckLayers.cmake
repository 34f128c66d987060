# Holds every #include line of the library's folders to the table of cmake/Layers.cmake: a file
# may include headers of its own folder and of the folders below it only. Relative spellings
# ("../platform/db/Table.h") are checked too: the compiler finds those beside the file, whatever
# include root its target has.
#
#   cmake -DSOURCE_DIR=<source root> -P cmake/CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<source root> -P CheckLayers.cmake")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

set(faults "")
set(checked 0)
foreach(folder IN LISTS QOR_LAYERS)
  qor_layers_reached(${folder} allowed)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
       ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    qor_layer_of(${file} own)
    if(NOT own STREQUAL folder)  # a file of a layer within this folder
      continue()
    endif()
    set(file ${SOURCE_DIR}/${file})
    qor_includes_of(${file} spellings)
    foreach(spelled IN LISTS spellings)
      math(EXPR checked "${checked} + 1")
      qor_included_path(${file} "${spelled}" ${SOURCE_DIR} target)
      qor_layer_of("${target}" layer)
      if(layer AND NOT layer IN_LIST allowed)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        string(APPEND faults "\n  ${shown}: #include \"${spelled}\" reaches ${layer}/, "
                             "which ${folder}/ may not include")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no #include lines found under ${SOURCE_DIR}")
endif()
if(faults)
  message(FATAL_ERROR "includes across the layers of cmake/Layers.cmake:${faults}")
endif()
message(STATUS "${checked} #include lines keep to the layers")
