// Loading a shared library at run time and looking up its functions
// (LoadLibraryA / GetProcAddress / FreeLibrary on Windows, dlopen / dlsym /
// dlclose elsewhere). Tests hand the MPEG audio player a loader of their
// own that serves functions of the test program.
#pragma once

#include <memory>
#include <string>

namespace orbel::platform {

// A loaded library. Dropping the object forgets it without unloading it:
// a library may run threads of its own that outlive its caller, so only an
// explicit Free unloads it.
class DynamicLibrary {
 public:
  virtual ~DynamicLibrary() = default;
  // The address of the exported function, or null when there is none.
  virtual void* Symbol(const std::string& name) const = 0;
  // Unloads the library; the object must not be used after.
  virtual void Free() = 0;
};

class LibraryLoader {
 public:
  virtual ~LibraryLoader() = default;
  // The library at path, or null when it cannot be loaded. A path without
  // a folder is looked up by the system's search for libraries.
  virtual std::unique_ptr<DynamicLibrary> Load(const std::string& path) = 0;
};

// The system's loader.
LibraryLoader& SystemLibraryLoader();

}  // namespace orbel::platform
