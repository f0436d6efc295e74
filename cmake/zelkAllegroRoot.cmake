# zelk_allegro_from_root(TARGET PREFIX): an imported target for the static
# Allegro 4.4 that tools/build-allegro.sh installed under PREFIX, with the
# flags of its allegro.pc.  Used by this project's build and, with
# -DALLEGRO_ROOT=PREFIX, by find_package(zelk).
function(zelk_allegro_from_root target root)
  if(NOT EXISTS "${root}/lib/liballeg.a")
    message(FATAL_ERROR "ALLEGRO_ROOT=${root} holds no static Allegro")
  endif()
  # asked anew at every configure: the prefix changes with the patches
  foreach(part libs cflags)
    if(part STREQUAL libs)
      set(flags --static --libs-only-l --libs-only-other)
    else()
      set(flags --cflags-only-other)
    endif()
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${root}/lib/pkgconfig"
              "PKG_CONFIG_LIBDIR=${root}/lib/pkgconfig" ${PKG_CONFIG_EXECUTABLE} ${flags} allegro
      OUTPUT_VARIABLE allegro_${part} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(allegro_${part} UNIX_COMMAND "${allegro_${part}}")
  endforeach()
  list(REMOVE_ITEM allegro_libs -lalleg)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} INTERFACE "${root}/include")
  target_compile_options(${target} INTERFACE ${allegro_cflags})
  # The archive by its path, so that a rebuilt Allegro relinks the programs;
  # whole, as the shared library is: the library registers its data file
  # loaders from constructors in objects that nothing else may pull in.
  target_link_libraries(${target} INTERFACE
    -Wl,--whole-archive "${root}/lib/liballeg.a" -Wl,--no-whole-archive ${allegro_libs})
endfunction()
