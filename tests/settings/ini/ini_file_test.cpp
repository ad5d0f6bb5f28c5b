// The INI file layer over a file system: missing, unreadable and
// unwritable files.
#include "settings/ini/ini_file.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace orbel {
namespace {

// Files in memory; some can be made unreadable or read-only.
class MemoryFiles : public platform::FileSystem {
 public:
  // Path to file contents. FileExists looks only here, so a path that is also in unreadable still
  // counts as present.
  std::map<std::string, std::string> files;
  std::set<std::string> unreadable;
  std::set<std::string> readOnly;

  // Fails for a missing path, an unreadable one or one longer than maxBytes, always with "cannot
  // read " plus the path, which is the message UnreadableFileIsNeverTakenForEmpty expects.
  Result<std::string> ReadFile(const std::string& path, size_t maxBytes) const override {
    const auto it = files.find(path);
    if (it == files.end() || unreadable.count(path) || it->second.size() > maxBytes)
      return Error{"cannot read " + path};
    return it->second;
  }
  // A read-only path is refused before the map is touched, so the old bytes stay exactly as they
  // were.
  bool ReplaceFile(const std::string& path, std::string_view bytes) override {
    if (readOnly.count(path)) return false;
    files[path] = std::string(bytes);
    return true;
  }
  bool FileExists(const std::string& path) const override { return files.count(path) != 0; }
  // The folder queries answer as if no folder exists, and nothing can be created.
  bool DirectoryExists(const std::string&) const override { return false; }
  bool CreateFolders(const std::string&) override { return false; }
  FolderEntries ListFolder(const std::string&) const override { return {}; }
  std::optional<std::string> FolderIdentity(const std::string&) const override {
    return std::nullopt;
  }
  std::vector<std::string> ListFiles(const std::string&, const std::string&) const override {
    return {};
  }
};

TEST(IniFile, MissingFileReadsEmptyAndIsCreatedBySave) {
  MemoryFiles fs;
  IniFile file(fs, "C:\\Savers\\Sunset.002");
  EXPECT_EQ(file.ReadString("Set", "ImageInterval", "3"), "3");
  EXPECT_TRUE(file.SectionNames().empty());
  Result<IniDocument> doc = file.Load();
  ASSERT_TRUE(doc);
  doc->WriteString("Set", "ImageInterval", "5");
  ASSERT_TRUE(file.Save(*doc));
  EXPECT_EQ(fs.files["C:\\Savers\\Sunset.002"], "[Set]\r\nImageInterval=5\r\n");
  // The saved key is found with its section and key spelled in lower case, so the lookup ignores
  // case in both names.
  EXPECT_EQ(file.ReadString("set", "imageinterval", "3"), "5");
}

TEST(IniFile, UnreadableFileIsNeverTakenForEmpty) {
  MemoryFiles fs;
  fs.files["s.002"] = "[Set]\r\nImageInterval=9\r\n";
  fs.unreadable.insert("s.002");
  IniFile file(fs, "s.002");
  const Result<IniDocument> doc = file.Load();
  // The stored text holds ImageInterval=9, yet a failed read must never be taken for an empty
  // file.
  ASSERT_FALSE(doc);
  EXPECT_EQ(doc.Message(), "cannot read s.002");
  EXPECT_EQ(file.ReadString("Set", "ImageInterval", "3"), "3");
  EXPECT_TRUE(file.KeyNames("Set").empty());
}

TEST(IniFile, FailedSaveLeavesTheFileAsItWas) {
  MemoryFiles fs;
  const std::string before = "; mine\n[Pictures]\nC:\\a.jpg=1\n";
  fs.files["s.002"] = before;
  fs.readOnly.insert("s.002");
  IniFile file(fs, "s.002");
  Result<IniDocument> doc = file.Load();
  ASSERT_TRUE(doc);
  doc->WriteString("Set", "ImageSize", "1");
  const Result<void> saved = file.Save(*doc);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.Message(), "cannot write s.002");
  EXPECT_EQ(fs.files["s.002"], before);

  fs.readOnly.clear();
  ASSERT_TRUE(file.Save(*doc));
  // The comment and the old lines stay byte for byte. The new section is appended with the file's
  // own "\n" line ends, not the "\r\n" a new file gets.
  EXPECT_EQ(fs.files["s.002"], before + "[Set]\nImageSize=1\n");
  // The key keeps its drive colon and backslash, since only the "=" ends it.
  EXPECT_EQ(file.KeyNames("Pictures"), std::vector<std::string>{"C:\\a.jpg"});
}

}  // namespace
}  // namespace orbel
