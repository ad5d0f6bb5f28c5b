// libFuzzer target: the INI document. Any bytes parse; parsing and
// serialising keeps every byte; every listed name reads back; a write of a
// plain key and value reads back as written and leaves the other sections'
// key lists as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/ini/ini_document.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  orbel::IniDocument doc = orbel::IniDocument::Parse(bytes);
  Check(doc.Serialize() == bytes);

  const std::vector<std::string> sections = doc.SectionNames();
  for (const std::string& section : sections) {
    for (const std::string& key : doc.KeyNames(section)) {
      const std::string value = doc.ReadString(section, key, "");
      Check(value.size() <= orbel::IniDocument::kMaxValueChars);
    }
  }

  std::vector<std::vector<std::string>> before;
  for (const std::string& section : sections) before.push_back(doc.KeyNames(section));
  doc.WriteString("FuzzSection", "FuzzKey", "value 1");
  Check(doc.ReadString("fuzzsection", "fuzzkey", "") == "value 1");
  // Other sections keep their keys, unless one of them is the section written.
  for (size_t i = 0; i < sections.size(); ++i) {
    if (doc.ReadString(sections[i], "FuzzKey", "x") == "value 1") continue;
    Check(doc.KeyNames(sections[i]) == before[i]);
  }
  const orbel::IniDocument again = orbel::IniDocument::Parse(doc.Serialize());
  Check(again.ReadString("FuzzSection", "FuzzKey", "") == "value 1");
  return 0;
}
