// Library loading through the system loader. Names are 8-bit strings, as the
// MPEG audio player builds them.
#include "platform/library_loader.h"

#include <windows.h>

namespace orbel::platform {
namespace {

class Win32Library final : public DynamicLibrary {
 public:
  explicit Win32Library(HMODULE module) : module_(module) {}
  void* Symbol(const std::string& name) const override {
    return reinterpret_cast<void*>(GetProcAddress(module_, name.c_str()));
  }
  void Free() override { FreeLibrary(module_); }

 private:
  HMODULE module_;
};

class Win32Loader final : public LibraryLoader {
 public:
  std::unique_ptr<DynamicLibrary> Load(const std::string& path) override {
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module) return nullptr;
    return std::make_unique<Win32Library>(module);
  }
};

}  // namespace

LibraryLoader& SystemLibraryLoader() {
  static Win32Loader loader;
  return loader;
}

}  // namespace orbel::platform
