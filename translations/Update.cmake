# Brings the .ts files in TS_DIR up to date with the texts of the sources in SOURCE_DIR, with
# lupdate (LUPDATE). With CHECK set, works on copies of the .ts files of COPY_FROM and fails when
# any text is left untranslated: a text added to the sources and not yet translated.
#   cmake -DLUPDATE=... -DSOURCE_DIR=... -DTS_DIR=... [-DCOPY_FROM=... -DCHECK=ON] -P Update.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Catalogs.cmake)

if(CHECK)
  file(REMOVE_RECURSE ${TS_DIR})
  file(MAKE_DIRECTORY ${TS_DIR})
  file(GLOB shipped ${COPY_FROM}/*.ts)
  file(COPY ${shipped} DESTINATION ${TS_DIR})
endif()

foreach(catalog IN LISTS QOR_CATALOGS)
  set(ts_files)
  foreach(language IN LISTS QOR_LANGUAGES)
    list(APPEND ts_files ${TS_DIR}/${catalog}_${language}.ts)
  endforeach()
  execute_process(
    COMMAND ${LUPDATE} -silent -locations none -no-obsolete ${${catalog}_SOURCES} -ts ${ts_files}
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${status}) for ${catalog}:\n${warnings}")
  endif()
  if(CHECK)
    foreach(ts IN LISTS ts_files)
      file(READ ${ts} text)
      string(REPLACE ";" "," text "${text}")  # the texts are not CMake lists
      string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation( type=\"unfinished\"[^>]*)?>(</translation>)?"
             entries "${text}")
      set(untranslated)
      foreach(entry IN LISTS entries)
        if(entry MATCHES "unfinished" OR entry MATCHES "<translation></translation>$")
          string(REGEX REPLACE "<source>([^<]*)</source>.*" "\\1" source "${entry}")
          list(APPEND untranslated "  ${source}")
        endif()
      endforeach()
      if(NOT untranslated AND text MATCHES "type=\"unfinished\"")
        list(APPEND untranslated "  (an entry marked unfinished)")
      endif()
      if(untranslated)
        list(JOIN untranslated "\n" listed)
        get_filename_component(name ${ts} NAME)
        message(SEND_ERROR "${name}: untranslated texts:\n${listed}")
      endif()
    endforeach()
  endif()
endforeach()
