// Library loading through the dynamic linker.
#include "platform/library_loader.h"

#include <dlfcn.h>

namespace orbel::platform {
namespace {

// Holds one handle from dlopen; Free closes it with dlclose, after which Symbol must not be
// called.
class PosixLibrary final : public DynamicLibrary {
 public:
  explicit PosixLibrary(void* handle) : handle_(handle) {}
  // dlsym gives null when the name is not found.
  void* Symbol(const std::string& name) const override { return dlsym(handle_, name.c_str()); }
  void Free() override { dlclose(handle_); }

 private:
  void* handle_;
};

class PosixLoader final : public LibraryLoader {
 public:
  std::unique_ptr<DynamicLibrary> Load(const std::string& path) override {
    // RTLD_NOW resolves every symbol now, so unresolved references fail here; RTLD_LOCAL keeps its
    // symbols from serving later loads. Failure returns null.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    return std::make_unique<PosixLibrary>(handle);
  }
};

}  // namespace

LibraryLoader& SystemLibraryLoader() {
  static PosixLoader loader;
  return loader;
}

}  // namespace orbel::platform
