# Read by cpack once for each generator: which install components go into
# which package.  An archive is the tool's folder for players, named
# setup-<version>-<os>-<cpu>; the Debian package is the library for
# programmers, with the Debian copyright file and changelog.
list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_dir)
if(CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
  set(CPACK_INSTALL_CMAKE_PROJECTS ${build_dir} setup tool /)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_SETUP_ARCHIVE_NAME})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS ${build_dir} setup dev / ${build_dir} setup debian /)
endif()
