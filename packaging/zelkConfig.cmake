# zelk: the theme layer for Allegro 4 GUI dialogs and its photon theme.
# Under the zlib licence (the LICENSE file beside the sources).
#
#   find_package(zelk CONFIG REQUIRED)
#   target_link_libraries(game PRIVATE zelk::zelk)
#
# zelk::zelk brings Allegro 4 with it: pkg-config's allegro (Debian's
# liballegro4-dev), or, with -DALLEGRO_ROOT=PREFIX, the static Allegro that
# tools/build-allegro.sh of the zelk sources built there with its patches.
include(CMakeFindDependencyMacro)
if(NOT TARGET PkgConfig::ALLEGRO)
  find_dependency(PkgConfig)
  if(ALLEGRO_ROOT)
    include(${CMAKE_CURRENT_LIST_DIR}/zelkAllegroRoot.cmake)
    zelk_allegro_from_root(PkgConfig::ALLEGRO "${ALLEGRO_ROOT}")
  else()
    pkg_check_modules(ALLEGRO QUIET IMPORTED_TARGET allegro)
  endif()
  if(NOT TARGET PkgConfig::ALLEGRO)
    set(zelk_FOUND FALSE)
    set(zelk_NOT_FOUND_MESSAGE "zelk needs Allegro 4 (pkg-config allegro, Debian's liballegro4-dev)")
    return()
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/zelkTargets.cmake)
