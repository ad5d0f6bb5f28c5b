# Helpers shared by the subdirectories.

# orbel_glob(VAR DIR...) collects the .cpp files below each DIR (recursively),
# leaving out any win32/ or posix/ folder: those are platform code, added
# per target system.
function(orbel_glob var)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "/(win32|posix)/")
    list(APPEND result ${found})
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()
