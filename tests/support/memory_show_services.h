// What a show runner needs besides its window, in memory: a saver's
// settings file, registry and shell names, the files it reads, and music
// that plays nothing.
#pragma once

#include "saver/run_orbelscreen.h"
#include "support/memory_file_system.h"
#include "support/silent_music.h"

namespace orbel::testing {

struct MemoryShowServices {
  // exe: the saver's path, which locates its settings file.
  explicit MemoryShowServices(const char* exe) { store.LocateSettings(exe); }
  MemoryShowServices(const MemoryShowServices&) = delete;
  MemoryShowServices& operator=(const MemoryShowServices&) = delete;

  // The services of a show on ticks, keeping no deal.
  TShowServices On(platform::TickSource* ticks) { return {store, files, music, ticks, {}}; }

  MemoryFileSystem files;
  MapRegistry registry;
  MapShellNames shell;
  TSaverSetting setting;
  TSettingsStore store{files, registry, shell, setting};
  SilentMusic music;
};

}  // namespace orbel::testing
