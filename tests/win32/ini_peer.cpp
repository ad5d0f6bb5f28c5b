// ini_peer SCRIPT INI-FILE: runs an INI script (see ini_script.h) through the
// platform's own profile-file calls on INI-FILE and prints the results, for
// comparison with our INI engine. INI-FILE is changed by the script's writes
// and need not exist.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ini_script.h"

namespace {

constexpr DWORD kNameBlock = 16384;
constexpr DWORD kValueBuffer = 2048;

class ProfileCalls : public ini_script::Backend {
 public:
  explicit ProfileCalls(std::string path) : path_(std::move(path)) {}

  std::vector<std::string> SectionNames() override {
    std::vector<char> block(kNameBlock, '\0');
    GetPrivateProfileSectionNamesA(block.data(), kNameBlock, path_.c_str());
    return ini_script::SplitNameBlock(block.data(), block.size());
  }
  std::vector<std::string> KeyNames(const std::string& section) override {
    std::vector<char> block(kNameBlock, '\0');
    GetPrivateProfileStringA(section.c_str(), nullptr, "", block.data(), kNameBlock, path_.c_str());
    return ini_script::SplitNameBlock(block.data(), block.size());
  }
  std::string Read(const std::string& section, const std::string& key,
                   const std::string& def) override {
    std::vector<char> buffer(kValueBuffer, '\0');
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(),
                                             buffer.data(), kValueBuffer, path_.c_str());
    return std::string(buffer.data(), n);
  }
  bool Write(const std::string& section, const std::string& key,
             const std::string& value) override {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path_.c_str()) !=
           FALSE;
  }

 private:
  std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ini_peer SCRIPT INI-FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "ini_peer: cannot read %s\n", argv[1]);
    return 2;
  }
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A bare file name would be looked for in the Windows folder.
  char full[MAX_PATH];
  if (GetFullPathNameA(argv[2], MAX_PATH, full, nullptr) == 0) return 2;
  ProfileCalls calls(full);
  const std::string out = ini_script::Run(script, calls);
  // Flush the platform's cached copy of the file to disk.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, full);
  _setmode(_fileno(stdout), _O_BINARY);  // the same bytes as the native run
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
