// The tests' in-memory file system against the real one: every spelling of
// tests/support/path_spellings.h reaches the file (or misses it) on both,
// so the double cannot drift from the file system it stands in for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/file_system.h"
#include "support/memory_file_system.h"
#include "support/path_spellings.h"

namespace orbel::testing {
namespace {

namespace fs = std::filesystem;

// Checks every spelling against files; caseFolds tells whether files
// compares names without regard to letter case.
void CheckSpellings(const platform::FileSystem& files, const std::string& dir, char sep,
                    bool caseFolds) {
  for (const PathSpelling& s : FileSpellings(dir, sep)) {
    if (s.needsCaseFolding && !caseFolds) continue;
    EXPECT_TRUE(files.FileExists(s.path)) << s.what << ": " << s.path;
    EXPECT_TRUE(files.ReadFile(s.path) == std::string("picture")) << s.what << ": " << s.path;
    EXPECT_FALSE(files.DirectoryExists(s.path)) << s.what << ": " << s.path;
  }
  for (const PathSpelling& s : FolderSpellings(dir, sep)) {
    if (s.needsCaseFolding && !caseFolds) continue;
    EXPECT_TRUE(files.DirectoryExists(s.path)) << s.what << ": " << s.path;
    EXPECT_EQ(files.ListFiles(s.path, "*.jpg"), std::vector<std::string>{"b.jpg"})
        << s.what << ": " << s.path;
  }
  for (const PathSpelling& s : MissSpellings(dir, sep)) {
    EXPECT_FALSE(files.FileExists(s.path)) << s.what << ": " << s.path;
    EXPECT_FALSE(files.ReadFile(s.path)) << s.what << ": " << s.path;
  }
}

TEST(PathSpellings, InMemoryAsOnWindows) {
  MemoryFileSystem files;
  files.AddFile("C:\\Photos\\b.jpg", "picture");
  files.AddFile("C:\\b.txt", "not a picture");
  CheckSpellings(files, "C:", '\\', true);
  // The Linux build takes "/" as a separator too, so its double does.
  CheckSpellings(files, "C:", '/', true);
}

TEST(PathSpellings, OnTheLinuxFileSystem) {
  std::string pattern = (fs::temp_directory_path() / "orbel_spellings_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  fs::create_directories(dir / "Photos");
  std::ofstream(dir / "Photos" / "b.jpg", std::ios::binary) << "picture";
  std::ofstream(dir / "b.txt", std::ios::binary) << "not a picture";
  CheckSpellings(platform::SystemFileSystem(), dir.string(), '/', false);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace orbel::testing
