# The layers of the library and which folder may include which. The build gives each library
# target an include root holding only its own folder and the folders below it (so a wrong
# "platform/db/Table.h" in print/ does not compile), and the layers check of the test suite
# (cmake/CheckLayers.cmake) holds every #include line of these folders, relative ones too, to
# the same table. README's "Layout" section draws it.
#
# QOR_BELOW_<folder>: the folders directly below <folder>. A folder may include its own headers
# and those of every folder reached from it along these entries.
cmake_policy(VERSION 3.25)  # also when run as a script (IN_LIST, cmake_path)
set(QOR_LAYERS
  platform/system
  platform/components
  platform/printer
  platform/db
  platform/forms
  platform/shell
  texts
  print
  dialogs
  data
  compat
  app)
set(QOR_BELOW_platform/system "")
set(QOR_BELOW_platform/components "")
set(QOR_BELOW_platform/printer platform/system)
set(QOR_BELOW_platform/db platform/components platform/system)
set(QOR_BELOW_platform/forms platform/db platform/printer)
set(QOR_BELOW_platform/shell "")
set(QOR_BELOW_texts platform/system)
set(QOR_BELOW_print texts platform/printer)
set(QOR_BELOW_dialogs print platform/forms)
set(QOR_BELOW_data platform/forms)
set(QOR_BELOW_compat dialogs data)
set(QOR_BELOW_app compat dialogs data platform/shell)

# qor_layers_reached(<folder> <out-var>): the folder and every folder below it, lowest last.
function(qor_layers_reached folder out)
  if(NOT folder IN_LIST QOR_LAYERS)
    message(FATAL_ERROR "${folder} is no layer of cmake/Layers.cmake")
  endif()
  set(reached ${folder})
  set(todo ${QOR_BELOW_${folder}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST reached)
      list(APPEND reached ${next})
      list(APPEND todo ${QOR_BELOW_${next}})
    endif()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# qor_layer_of(<path> <out-var>): the layer a path below the source root belongs to (the
# longest layer folder it lies in), or empty.
function(qor_layer_of path out)
  set(found "")
  foreach(layer IN LISTS QOR_LAYERS)
    string(LENGTH "${layer}" length)
    string(LENGTH "${found}" foundLength)
    if(path MATCHES "^${layer}/" AND length GREATER foundLength)
      set(found ${layer})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# qor_included_path(<file> <spelled> <source root> <out-var>): the path below the source root
# that an #include spelled so in file names: beside the file first (as the compiler looks for
# "..." includes), else from the source root, where the include roots' links lead; the package's
# spelling <qorprint/...> names the same.
function(qor_included_path file spelled sourceDir out)
  get_filename_component(beside ${file} DIRECTORY)
  cmake_path(ABSOLUTE_PATH spelled BASE_DIRECTORY ${beside} NORMALIZE OUTPUT_VARIABLE besidePath)
  if(EXISTS ${besidePath})
    file(RELATIVE_PATH path ${sourceDir} ${besidePath})
  else()
    string(REGEX REPLACE "^qorprint/" "" path "${spelled}")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# qor_includes_of(<file> <out-var>): the spellings of the file's #include lines.
function(qor_includes_of file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(spellings "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" spelled "${line}")
    list(APPEND spellings "${spelled}")
  endforeach()
  set(${out} ${spellings} PARENT_SCOPE)
endfunction()
