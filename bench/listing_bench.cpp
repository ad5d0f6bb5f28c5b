// Listing a folder item with SubFolders: a tree of 50,000 pictures in 500
// folders (100 in each, of the three classic kinds, in 20 top folders of 25
// each), built once in the temporary folder and listed warm. The baseline
// is a bare walk of the same tree that only counts its entries
// (std::filesystem), so the ratio says what the store's order, matching
// and duplicate check cost on top of reading the folders.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "settings/settings_store.h"
#include "support/memory_file_system.h"

namespace {

namespace fs = std::filesystem;

// The tree, made at the first use and removed when the program ends.
struct TempTree {
  fs::path dir;
  ~TempTree() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

const fs::path& Tree() {
  static const TempTree tree{[] {
    const fs::path dir =
        fs::temp_directory_path() / ("orbel-listing-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const char* kinds[] = {".jpg", ".gif", ".bmp"};
    for (int top = 0; top < 20; ++top) {
      for (int sub = 0; sub < 25; ++sub) {
        const fs::path folder = dir / ("top" + std::to_string(top)) / ("sub" + std::to_string(sub));
        fs::create_directories(folder);
        for (int i = 0; i < 100; ++i)
          std::ofstream(folder / ("picture" + std::to_string(i) + kinds[i % 3]));
      }
    }
    return dir;
  }()};
  return tree.dir;
}

void BM_BareWalk(benchmark::State& state) {
  for (auto _ : state) {
    size_t files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(Tree()))
      files += e.is_regular_file() ? 1 : 0;
    benchmark::DoNotOptimize(files);
  }
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

void BM_FolderItemWithSubFolders(benchmark::State& state) {
  orbel::TSaverSetting setting;
  setting.SubFolders = true;
  orbel::testing::MapRegistry registry;
  registry.present = false;
  orbel::testing::MapShellNames shell;
  orbel::TSettingsStore store(orbel::platform::SystemFileSystem(), registry, shell, setting);
  for (auto _ : state) {
    orbel::TItemList list;
    store.AddPictureFolder(Tree().string() + "/", list);
    if (list.size() != 50000) state.SkipWithError("not all 50,000 pictures listed");
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_FolderItemWithSubFolders)->Unit(benchmark::kMillisecond);

}  // namespace
