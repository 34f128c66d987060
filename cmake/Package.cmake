# The Debian packages, made by `cpack -G DEB` in a build configured with
# -DCMAKE_INSTALL_PREFIX=/usr (the libraries then go to the multiarch folder, and the engine
# looks for its translations where the package puts them):
#
#   libqorprint-engine<so>   libqorprint-engine.so.<so> and the translations
#   libqorprint-data<so>     libqorprint-data.so.<so>
#   libqorprint-dialogs<so>  libqorprint-dialogs.so.<so>
#   libqorprint-dev          the headers, the .so links, the CMake package, the pkg-config files
#
# <so> is the SONAME's version (cmake/Components.cmake), so that libraries of releases with
# different ABIs can be installed side by side. The run-time packages' dependencies on system
# libraries are computed by dpkg-shlibdeps; those between our own packages, and the development
# package's on Qt's development files (the only ones its headers include), are written here.
# qor_debian_changelog(<install component> <package>): the package's changelog.gz, which a
# Debian package carries in its documentation folder.
function(qor_debian_changelog component package)
  set(folder ${PROJECT_BINARY_DIR}/debian/${package})
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${folder}/changelog "${package} (${PROJECT_VERSION}) unstable; urgency=low

  * Release ${PROJECT_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${date}
")
  execute_process(COMMAND gzip -n -9 -f ${folder}/changelog COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${folder}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component})
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qorprint)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "QorPrint developers <qorprint@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "printing component library for Qt programs")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${QOR_COMPONENTS} Development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds our own libraries (those of the sibling packages) in the build.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

foreach(component IN LISTS QOR_COMPONENTS)
  string(TOUPPER ${component} upper)
  string(TOLOWER ${component} lower)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME libqorprint-${lower}${QOR_SOVERSION})
  set(CPACK_COMPONENT_${upper}_DESCRIPTION "QorPrint: ${QOR_COMPONENT_SUMMARY_${component}}
The run-time library of QorPrint's ${component} part:
${QOR_COMPONENT_SUMMARY_${component}}.")
  # What a component's library builds on (cmake/Components.cmake found it from the links).
  set(CPACK_COMPONENT_${upper}_DEPENDS ${QOR_NEEDS_${component}})
  # The dynamic linker's cache is renewed by dpkg's trigger (CPack adds ldconfig calls to the
  # package's scripts as well, which lintian finds redundant).
  set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/triggers)
  qor_debian_changelog(${component} libqorprint-${lower}${QOR_SOVERSION})
endforeach()
set(CPACK_COMPONENT_ENGINE_DESCRIPTION "${CPACK_COMPONENT_ENGINE_DESCRIPTION}
It also holds the German and Russian translations of the library's texts.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libqorprint-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev (>= 6.4)")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SHLIBDEPS OFF)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS ${QOR_COMPONENTS})
qor_debian_changelog(Development libqorprint-dev)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "QorPrint: development files
Headers, the CMake package (components Engine, Data, Dialogs) and the
pkg-config files (qorprint-engine, qorprint-data, qorprint-dialogs) for
building programs with QorPrint.")

# The prefix the build was configured for is baked into the engine (where it looks for its
# translations) and decides the library folder: cpack stops unless it is the package's.
set(CPACK_QOR_CONFIGURED_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageCheck.cmake)
include(CPack)
