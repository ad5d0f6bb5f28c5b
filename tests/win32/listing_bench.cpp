// listing_bench: a folder item with SubFolders over a tree of 50,000
// pictures in 500 folders (100 each, of the three classic kinds, in 20 top
// folders of 25), listed by the settings store on the real file system,
// warm, as a ratio to a bare walk of the same tree that only counts its
// files (FindFirstFile / FindNextFile). bench/listing_wine.sh runs it
// under Wine for both builds; bench/listing_bench.cpp is the native one.
//
//   listing_bench [REPEATS]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "settings/settings_store.h"
#include "support/memory_file_system.h"

namespace {

std::string MakeTree() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string root =
      std::string(temp) + "orbel-listing-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(root.c_str(), nullptr);
  const char* kinds[] = {".jpg", ".gif", ".bmp"};
  for (int top = 0; top < 20; ++top) {
    const std::string t = root + "top" + std::to_string(top) + "\\";
    CreateDirectoryA(t.c_str(), nullptr);
    for (int sub = 0; sub < 25; ++sub) {
      const std::string s = t + "sub" + std::to_string(sub) + "\\";
      CreateDirectoryA(s.c_str(), nullptr);
      for (int i = 0; i < 100; ++i) {
        const std::string f = s + "picture" + std::to_string(i) + kinds[i % 3];
        CloseHandle(CreateFileA(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
      }
    }
  }
  return root;
}

// Removes the tree (files, then folders), depth first.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(folder + name + "\\");
      else
        DeleteFileA((folder + name).c_str());
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}

size_t BareWalk(const std::string& folder) {
  size_t files = 0;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return 0;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      files += BareWalk(folder + name + "\\");
    else
      ++files;
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return files;
}

template <typename F>
double BestMs(int repeats, F&& f) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    best = std::min(
        best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string root = MakeTree();
  orbel::TSaverSetting setting;
  setting.SubFolders = true;
  orbel::testing::MapRegistry registry;
  registry.present = false;
  orbel::testing::MapShellNames shell;
  orbel::TSettingsStore store(orbel::platform::SystemFileSystem(), registry, shell, setting);
  size_t listed = 0, walked = 0;
  // One untimed pass of each warms the cache.
  walked = BareWalk(root);
  const double bare = BestMs(repeats, [&] { walked = BareWalk(root); });
  const double store_ms = BestMs(repeats, [&] {
    orbel::TItemList list;
    store.AddPictureFolder(root, list);
    listed = list.size();
  });
  RemoveTree(root);
  std::printf("bare walk: %zu files, best of %d: %.1f ms\n", walked, repeats, bare);
  std::printf("folder item with SubFolders: %zu pictures, best of %d: %.1f ms\n", listed, repeats,
              store_ms);
  std::printf("ratio to the bare walk: %.2f\n", store_ms / bare);
  return listed == 50000 ? 0 : 1;
}
