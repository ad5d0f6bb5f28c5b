// The corpus of tricky INI files in tests/data/ini: every NAME.ops script
// runs against NAME.ini (missing when absent) through IniDocument, and the
// printed results must equal NAME.out, and the file afterwards NAME.written
// (or NAME.ini itself, when there is no NAME.written: nothing changed).
// The same scripts run through the platform's own profile calls under Wine
// (tests/wine/ini_peer_test.sh) against the same expected files, so the two
// implementations are compared through them.
//
// ORBEL_INI_UPDATE_EXPECTED=1 rewrites the expected files from our results,
// for a reviewed change of the corpus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "settings/ini/ini_document.h"
#include "win32/ini_script.h"

namespace orbel {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The script backend over our document. Like the platform, a missing file
// reads as empty and comes into being with the first write.
class DocumentCalls : public ini_script::Backend {
 public:
  explicit DocumentCalls(const std::optional<std::string>& bytes)
      : doc_(IniDocument::Parse(bytes.value_or(""))), exists_(bytes.has_value()) {}

  std::vector<std::string> SectionNames() override { return doc_.SectionNames(); }
  std::vector<std::string> KeyNames(const std::string& section) override {
    return doc_.KeyNames(section);
  }
  std::string Read(const std::string& section, const std::string& key,
                   const std::string& def) override {
    return doc_.ReadString(section, key, def);
  }
  bool Write(const std::string& section, const std::string& key,
             const std::string& value) override {
    doc_.WriteString(section, key, value);
    exists_ = true;
    return true;
  }

  std::optional<std::string> File() const {
    return exists_ ? std::optional<std::string>(doc_.Serialize()) : std::nullopt;
  }

 private:
  IniDocument doc_;
  bool exists_;
};

TEST(IniCorpus, ResultsAndWrittenFilesMatchExpected) {
  const fs::path dir = fs::path(ORBEL_TEST_DATA_DIR) / "ini";
  const bool update = std::getenv("ORBEL_INI_UPDATE_EXPECTED") != nullptr;
  int scripts = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".ops") continue;
    ++scripts;
    const fs::path base = entry.path().parent_path() / entry.path().stem();
    const std::string name = entry.path().stem().string();
    const std::optional<std::string> before = ReadBytes(fs::path(base).concat(".ini"));
    DocumentCalls calls(before);
    const std::string out = ini_script::Run(*ReadBytes(entry.path()), calls);
    const std::optional<std::string> written = calls.File();
    const fs::path outPath = fs::path(base).concat(".out");
    const fs::path writtenPath = fs::path(base).concat(".written");
    if (update) {
      WriteBytes(outPath, out);
      if (written != before)
        WriteBytes(writtenPath, written.value_or(""));
      else
        fs::remove(writtenPath);
      continue;
    }
    EXPECT_EQ(out, ReadBytes(outPath).value_or("<missing .out>")) << name;
    const std::optional<std::string> expected = ReadBytes(writtenPath);
    EXPECT_EQ(written, expected ? expected : before) << name;
  }
  EXPECT_GT(scripts, 0) << "no scripts in " << dir;
}

}  // namespace
}  // namespace orbel
