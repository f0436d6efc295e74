# Read by cpack once for each generator: which install components go into
# which package.  An archive is the tool's folder for players, named
# setup-<version>-<os>-<cpu>; the Debian package is the library for
# programmers, with the Debian copyright file and changelog.
# `cpack -D SETUP_ARCHIVE=library` makes the archive of the library instead,
# zelk-<version>-<os>-<cpu> (the Windows build's one for programmers).
list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_dir)
if(CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
  if(SETUP_ARCHIVE STREQUAL "library")
    set(CPACK_INSTALL_CMAKE_PROJECTS ${build_dir} setup dev / ${build_dir} setup license /)
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_ZELK_ARCHIVE_NAME})
  else()
    set(CPACK_INSTALL_CMAKE_PROJECTS ${build_dir} setup tool /)
    set(CPACK_PACKAGE_FILE_NAME ${CPACK_SETUP_ARCHIVE_NAME})
  endif()
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS ${build_dir} setup dev / ${build_dir} setup debian /)
endif()
