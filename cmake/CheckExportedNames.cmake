# Fails when a library defines a symbol for other programs outside namespace qor whose name is
# not in the allow-list: the names a program may define for itself without a clash at link time.
#   cmake -DNM=<nm> -DALLOWED=<list file> -DLIBRARIES=<lib|lib...> -P CheckExportedNames.cmake
# A symbol is judged by the outermost name of its scope, read from its mangled form: qor::...
# passes, so do the C++ library's, Qt's (QString, Qt, QtPrivate, qRegister..., qt_...), the
# compiler's and the linker's own, the typeinfo of built-in and compound types, and the names the
# list holds; nm -C shows each that fails. Shared libraries are read for what they export (-D).
cmake_policy(VERSION 3.25)
if(NOT NM OR NOT ALLOWED OR NOT LIBRARIES)
  message(FATAL_ERROR "usage: cmake -DNM=<nm> -DALLOWED=<file> -DLIBRARIES=<libs> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

string(REPLACE "|" ";" LIBRARIES "${LIBRARIES}")
file(STRINGS ${ALLOWED} allowed REGEX "^[A-Za-z_][A-Za-z0-9_]*$")
if(NOT allowed)
  message(FATAL_ERROR "no names in ${ALLOWED}")
endif()

# The outermost scope name of a mangled symbol, or "std" for the C++ library's, "operator" for a
# global operator; empty when it cannot be read (then the symbol fails, to be looked at).
function(outer_name symbol out)
  set(rest "${symbol}")
  # Special names: vtables, typeinfo and their names, VTTs, guard variables, thunks, reference
  # temporaries, thread-local wrappers, then the entity they belong to.
  if(rest MATCHES "^_ZT[VITSTWH](.*)$")
    set(rest "${CMAKE_MATCH_1}")
    # The typeinfo of a compound or built-in type (a function pointer, void ()): no name of ours.
    if(rest MATCHES "^[PFRKOAMDa-z]")
      set(${out} builtin PARENT_SCOPE)
      return()
    endif()
    if(rest MATCHES "^Z(.*)$")  # of a local entity: judged by its function
      set(rest "${CMAKE_MATCH_1}")
    endif()
  elseif(rest MATCHES "^_ZG[VR](.*)$")
    set(rest "${CMAKE_MATCH_1}")
  elseif(rest MATCHES "^_ZTh(n?[0-9]+_)(.*)$")
    set(rest "${CMAKE_MATCH_2}")
  elseif(rest MATCHES "^_ZTv(n?[0-9]+_n?[0-9]+_)(.*)$")
    set(rest "${CMAKE_MATCH_2}")
  elseif(rest MATCHES "^_ZZ(.*)$")  # a function's local static: judged by the function
    set(rest "${CMAKE_MATCH_1}")
  elseif(rest MATCHES "^_Z(.*)$")
    set(rest "${CMAKE_MATCH_1}")
  else()
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  if(rest MATCHES "^N[rVKRO]*(.*)$")
    set(rest "${CMAKE_MATCH_1}")
  endif()
  if(rest MATCHES "^L(.*)$")
    set(rest "${CMAKE_MATCH_1}")
  endif()
  if(rest MATCHES "^S[tabsiod]")
    set(${out} std PARENT_SCOPE)
  elseif(rest MATCHES "^([0-9]+)(.*)$")
    set(length ${CMAKE_MATCH_1})
    string(SUBSTRING "${CMAKE_MATCH_2}" 0 ${length} name)
    set(${out} "${name}" PARENT_SCOPE)
  elseif(rest MATCHES "^[a-z][a-z]")
    set(${out} operator PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

set(failures "")
set(checked 0)
foreach(library IN LISTS LIBRARIES)
  set(table "")
  if(library MATCHES "\\.so(\\.|$)")
    set(table -D)  # a shared library: the symbols it exports
  endif()
  foreach(demangle "" "-C")
    execute_process(COMMAND ${NM} -g ${table} --defined-only ${demangle} ${library}
                    OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${NM} failed on ${library}: ${errors}")
    endif()
    # One entry per symbol line ("address type name"); file headers of archives dropped.
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    list(FILTER lines INCLUDE REGEX "^[0-9a-fA-F ]+ [A-Za-z] ")
    if(demangle)
      set(readable ${lines})
    else()
      set(mangled ${lines})
    endif()
  endforeach()
  list(LENGTH mangled count)
  list(LENGTH readable readableCount)
  if(NOT count EQUAL readableCount)
    message(FATAL_ERROR "nm listed ${count} symbols of ${library}, demangled ${readableCount}")
  endif()
  if(count EQUAL 0)
    message(FATAL_ERROR "no symbols in ${library}")
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET mangled ${i} line)
    string(REGEX REPLACE "^[0-9a-fA-F ]+ [A-Za-z] " "" symbol "${line}")
    string(REGEX MATCH " ([A-Za-z]) " type "${line}")
    set(type "${CMAKE_MATCH_1}")
    math(EXPR checked "${checked} + 1")
    if(symbol MATCHES "^(DW\\.ref\\.|__|_GLOBAL_|qt_|\\.)" OR symbol MATCHES "^_(init|fini|edata|end)$")
      continue()  # the compiler's, the linker's and Qt's own
    endif()
    outer_name("${symbol}" name)
    if(name MATCHES "^(qor|std|builtin|__gnu_cxx|__cxxabiv1)$" OR name MATCHES "^(Q[A-Z]|Qt[A-Z_]|Qt$|q[A-Z])"
       OR name IN_LIST allowed)
      continue()
    endif()
    # Weak copies of Qt's inline functions and global operators on Qt's types, which an
    # unoptimised build emits (qt_ptr_swap, qstrlen, qobject_cast, operator== on QString): a
    # program's own definition of such a name merges with them rather than clashing.
    if(type MATCHES "^[WVu]$" AND name MATCHES "^(q[a-z_]|operator$)")
      continue()
    endif()
    list(GET readable ${i} shown)
    string(REGEX REPLACE "^[0-9a-fA-F ]+ " "" shown "${shown}")
    get_filename_component(file ${library} NAME)
    list(APPEND failures "${file}: ${shown}")
  endforeach()
endforeach()

if(failures)
  list(REMOVE_DUPLICATES failures)
  list(LENGTH failures n)
  list(JOIN failures "\n  " shown)
  message(FATAL_ERROR "${n} symbols outside namespace qor that ${ALLOWED} does not allow:\n  ${shown}")
endif()
message(STATUS "${checked} symbols checked: none outside namespace qor but the allowed names")
