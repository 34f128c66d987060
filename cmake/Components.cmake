# The package's parts. Each component is one shared library made of the objects of whole layers
# (cmake/Layers.cmake), so a layer, and the program-wide objects it holds (the engine, its
# settings, the finalization list, the installed translator), lives in exactly one library:
#
#   Engine   libqorprint-engine   platform/system, platform/printer, texts, print
#   Data     libqorprint-data     platform/components, platform/db, platform/forms, data
#   Dialogs  libqorprint-dialogs  dialogs
#
# platform/forms goes with Data, not with Dialogs: its data-aware controls (the grid and the
# navigator) are bound to platform/db's data sources, so the forms layer cannot leave the
# database layer behind; putting both under Dialogs would make the data-aware support depend on
# the preview and poppler. Dialogs builds on Data for its forms instead, and Data users never
# load poppler.
#
# The layer libraries stay static archives for the test suite and the demo; the shared
# libraries reuse their objects (compiled once, position independent). Dependencies that no
# header of a layer names (CUPS, HarfBuzz, SQLite, PostgreSQL, poppler...) link privately, so a
# program of its own needs the development files of Qt alone.
#
# Versions: a shared library's SONAME carries the part of the version within which releases
# keep the ABI: major.minor while the major version is 0 (libqorprint-engine.so.0.1: 0.1.x
# releases are interchangeable, 0.2 may break), the major version from 1.0 on. The CMake
# package's version file accepts the same range.
set(QOR_COMPONENTS Engine Data Dialogs)
set(QOR_COMPONENT_LAYERS_Engine platform/system platform/printer texts print)
set(QOR_COMPONENT_LAYERS_Data platform/components platform/db platform/forms data)
set(QOR_COMPONENT_LAYERS_Dialogs dialogs)
set(QOR_COMPONENT_SUMMARY_Engine "the print engine: text, graphics and file modes")
set(QOR_COMPONENT_SUMMARY_Data "the data-aware support: tables, queries, forms")
set(QOR_COMPONENT_SUMMARY_Dialogs "the print setup dialog, the preview and the progress window")

if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(QOR_SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  set(QOR_VERSION_COMPATIBILITY SameMinorVersion)
else()
  set(QOR_SOVERSION ${PROJECT_VERSION_MAJOR})
  set(QOR_VERSION_COMPATIBILITY SameMajorVersion)
endif()

# qor_component_of(<layer> <out-var>): the component that holds the layer, or empty.
function(qor_component_of layer out)
  set(found "")
  foreach(component IN LISTS QOR_COMPONENTS)
    if(layer IN_LIST QOR_COMPONENT_LAYERS_${component})
      set(found ${component})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# qor_component_target(<component> <out-var>): the name of the component's shared library target.
function(qor_component_target component out)
  string(TOLOWER ${component} lower)
  set(${out} qorprint_${lower} PARENT_SCOPE)
endfunction()

# qor_components(): makes the shared library of each component from the layer targets that
# qor_install() marked, with their exports, version and pkg-config file. Run once every layer's
# folder has been added.
function(qor_components)
  get_property(packaged GLOBAL PROPERTY QOR_PACKAGED_TARGETS)
  foreach(target IN LISTS packaged)
    get_target_property(layer ${target} QOR_LAYER)
    qor_component_of(${layer} component)
    if(NOT component)
      message(FATAL_ERROR "${target} (${layer}/) is installed but no component of "
                          "cmake/Components.cmake holds its layer")
    endif()
    list(APPEND members_${component} ${target})
  endforeach()

  set(pc_template ${PROJECT_SOURCE_DIR}/cmake/qorprint.pc.in)
  # The pkg-config files find the prefix from their own place, so an installation moved as a
  # whole (an unpacked package, a staging folder) still answers the right folders.
  set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  if(IS_ABSOLUTE ${pc_dir})
    set(pc_prefix ${CMAKE_INSTALL_PREFIX})
  else()
    file(RELATIVE_PATH up /prefix/${pc_dir} /prefix)  # ../../.. for lib/<multiarch>/pkgconfig
    string(REGEX REPLACE "/$" "" up "${up}")
    set(pc_prefix "\${pcfiledir}/${up}")
  endif()

  set(config_lines "")
  set(earlier "")
  foreach(component IN LISTS QOR_COMPONENTS)
    qor_component_target(${component} library)
    string(TOLOWER ${component} lower)
    add_library(${library} SHARED)
    add_library(QorPrint::${component} ALIAS ${library})
    set_target_properties(${library} PROPERTIES
      OUTPUT_NAME qorprint-${lower} EXPORT_NAME ${component} LINKER_LANGUAGE CXX
      VERSION ${PROJECT_VERSION} SOVERSION ${QOR_SOVERSION})
    target_compile_features(${library} PUBLIC cxx_std_20)
    target_include_directories(${library} PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    if(NOT QOR_SANITIZE AND NOT QOR_FUZZ)
      # Every symbol a library uses comes from the libraries it names: a dependency forgotten
      # here fails the build, not a program at run time.
      target_link_options(${library} PRIVATE LINKER:--no-undefined)
    endif()

    set(needs "")        # components this one builds on
    set(qt "")           # Qt modules its headers need
    set(legacy "")       # the names of its layers' targets in earlier packages
    set(siblings OFF)     # whether it links the library of another component
    set(PUBLIC_links "")
    set(PRIVATE_links "")
    foreach(member IN LISTS members_${component})
      target_sources(${library} PRIVATE $<TARGET_OBJECTS:${member}>)
      add_dependencies(${library} ${member})
      target_include_directories(${library} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include/${member}>)
      get_target_property(name ${member} EXPORT_NAME)
      if(name)
        list(APPEND legacy ${name})
      endif()
      get_target_property(links ${member} LINK_LIBRARIES)
      get_target_property(public ${member} INTERFACE_LINK_LIBRARIES)
      foreach(link IN LISTS links)
        set(scope PRIVATE)
        if(link IN_LIST public)
          set(scope PUBLIC)
        endif()
        set(dependency ${link})
        if(TARGET ${link})
          get_target_property(aliased ${link} ALIASED_TARGET)
          if(aliased)
            set(dependency ${aliased})
          endif()
          if(dependency IN_LIST packaged)
            get_target_property(linkLayer ${dependency} QOR_LAYER)
            qor_component_of(${linkLayer} linkComponent)
            if(linkComponent STREQUAL component)
              continue()
            endif()
            if(NOT linkComponent IN_LIST earlier)
              message(FATAL_ERROR "${member} (${component}) links ${dependency} "
                                  "(${linkComponent}), a component not before it in QOR_COMPONENTS")
            endif()
            qor_component_target(${linkComponent} dependency)
            set(siblings ON)
            if(scope STREQUAL "PUBLIC")
              list(APPEND needs ${linkComponent})
            endif()
          elseif(scope STREQUAL "PUBLIC" AND link MATCHES "^Qt6::(.+)$")
            list(APPEND qt ${CMAKE_MATCH_1})
          elseif(scope STREQUAL "PUBLIC")
            message(FATAL_ERROR "${member} links ${link} publicly: the package's config does not "
                                "find it for programs of their own; link it privately or add it")
          endif()
        endif()
        list(APPEND ${scope}_links ${dependency})
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES needs)
    list(REMOVE_DUPLICATES qt)
    list(REMOVE_DUPLICATES PUBLIC_links)
    list(REMOVE_DUPLICATES PRIVATE_links)
    list(REMOVE_ITEM PRIVATE_links ${PUBLIC_links})
    # The private ones are not named by the export: a program linking the shared library needs
    # none of them.
    if(siblings)
      # The libraries lie side by side wherever they are installed; a program's own search path
      # does not reach the libraries it loads only through ours.
      set_target_properties(${library} PROPERTIES INSTALL_RPATH "\$ORIGIN")
    endif()
    list(TRANSFORM PRIVATE_links PREPEND "$<BUILD_INTERFACE:")
    list(TRANSFORM PRIVATE_links APPEND ">")
    target_link_libraries(${library} PUBLIC ${PUBLIC_links} PRIVATE ${PRIVATE_links})

    install(TARGETS ${library} EXPORT QorPrint${component}Targets
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component}
              NAMELINK_COMPONENT Development)
    install(EXPORT QorPrint${component}Targets NAMESPACE QorPrint::
            DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/QorPrint COMPONENT Development)
    string(APPEND config_lines
      "set(_qor_needs_${component} ${needs})\n"
      "set(_qor_qt_${component} ${qt})\n"
      "set(_qor_legacy_${component} ${legacy})\n")

    # pkg-config: the headers' needs in Requires; nothing private, since the libraries name
    # their own dependencies and no static archive is installed (a Requires.private entry would
    # make `pkg-config --cflags` demand development files no installed header includes).
    set(requires "")
    foreach(need IN LISTS needs)
      string(TOLOWER ${need} needLower)
      list(APPEND requires qorprint-${needLower})
    endforeach()
    foreach(module IN LISTS qt)
      list(APPEND requires Qt6${module})
    endforeach()
    list(JOIN requires " " QOR_PC_REQUIRES)
    set(QOR_PC_NAME qorprint-${lower})
    set(QOR_PC_SUMMARY "QorPrint: ${QOR_COMPONENT_SUMMARY_${component}}")
    set(QOR_PC_PREFIX ${pc_prefix})
    configure_file(${pc_template} ${PROJECT_BINARY_DIR}/pkgconfig/qorprint-${lower}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/qorprint-${lower}.pc DESTINATION ${pc_dir}
            COMPONENT Development)
    list(APPEND earlier ${component})
    set(QOR_NEEDS_${component} ${needs} PARENT_SCOPE)
  endforeach()
  set(QOR_CONFIG_COMPONENTS "${config_lines}" PARENT_SCOPE)
endfunction()
