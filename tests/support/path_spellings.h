// Spellings of one file's path that every file system the engine meets must
// resolve to that file: the in-memory double of the tests, the real one on
// Linux (tests/platform/posix/path_spelling_test.cpp) and the real one on Windows
// (checked under Wine by tests/win32/store_peer.cpp). The double is only
// trustworthy while it answers as the real ones do on each of these.
//
// Header-only and free of test-framework code, so the Windows peer program
// shares the table.
#pragma once

#include <string>
#include <vector>

namespace orbel::testing {

struct PathSpelling {
  const char* what;
  std::string path;
  // Reaches the file only where names compare without regard to letter
  // case: Windows and the double, not the Linux file system.
  bool needsCaseFolding;
};

// Ways to name dir + sep + "Photos" + sep + "b.jpg", sep being the
// separator of the system at hand.
inline std::vector<PathSpelling> FileSpellings(const std::string& dir, char sep) {
  const std::string s(1, sep);
  return {
      {"as written", dir + s + "Photos" + s + "b.jpg", false},
      {"doubled separator", dir + s + "Photos" + s + s + "b.jpg", false},
      {"tripled separator", dir + s + s + s + "Photos" + s + s + s + "b.jpg", false},
      {"dot part", dir + s + "Photos" + s + "." + s + "b.jpg", false},
      {"dot-dot part", dir + s + "Photos" + s + ".." + s + "Photos" + s + "b.jpg", false},
      {"other letter case", dir + s + "photos" + s + "B.JPG", true},
  };
}

// Ways to name the folder dir + sep + "Photos".
inline std::vector<PathSpelling> FolderSpellings(const std::string& dir, char sep) {
  const std::string s(1, sep);
  return {
      {"without trailing separator", dir + s + "Photos", false},
      {"with trailing separator", dir + s + "Photos" + s, false},
      {"doubled trailing separator", dir + s + "Photos" + s + s, false},
      {"dot part", dir + s + "Photos" + s + ".", false},
      {"other letter case", dir + s + "PHOTOS" + s, true},
  };
}

// Names that must not reach the file (nor any file).
inline std::vector<PathSpelling> MissSpellings(const std::string& dir, char sep) {
  const std::string s(1, sep);
  return {
      {"other name", dir + s + "Photos" + s + "c.jpg", false},
      {"other folder", dir + s + "Photo" + s + "b.jpg", false},
      {"file with a trailing separator", dir + s + "Photos" + s + "b.jpg" + s, false},
      {"dot-dot past the folder", dir + s + "Photos" + s + ".." + s + "b.jpg", false},
  };
}

}  // namespace orbel::testing
