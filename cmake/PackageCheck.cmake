# Read by cpack before it packs: the packages install under /usr, so the build must have been
# configured for that prefix (see cmake/Package.cmake).
if(NOT CPACK_QOR_CONFIGURED_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
  message(FATAL_ERROR "The build was configured for ${CPACK_QOR_CONFIGURED_PREFIX}; the packages "
                      "install under ${CPACK_PACKAGING_INSTALL_PREFIX}: configure with "
                      "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX} first")
endif()
