# Helpers shared by the subdirectories.

# orbel_layer(NAME DIR [DEPS...]) makes the static library orbel_NAME of the
# .cpp files directly under src/DIR and its subfolders, linked publicly to
# the libraries it builds on. Subfolders named win32, posix, sdl, gtk or
# headless are left out: system code is added per target system.
function(orbel_layer name dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  list(FILTER found EXCLUDE REGEX "/src/${dir}/(.*/)?(win32|posix|sdl|gtk|headless)/")
  add_library(orbel_${name} STATIC ${found})
  target_include_directories(orbel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARGN)
    target_link_libraries(orbel_${name} PUBLIC ${ARGN})
  endif()
endfunction()
