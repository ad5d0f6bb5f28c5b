// An INI file held in memory, read and written with the rules of the
// platform's profile-file functions (GetPrivateProfileStringA and friends):
// section and key names match without regard to letter case, the first
// matching section and the first matching key win, a value loses its
// surrounding blanks and one pair of enclosing quotes, and names are listed
// in file order in blocks of 16,384 bytes.
//
// The original bytes are kept line by line, so a write changes only the line
// it touches (or inserts one) and every other byte, comment and line ending
// of the file survives.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

class IniDocument {
 public:
  // Size of the buffer a list of names is returned in: each name is followed
  // by a NUL and the list by one more NUL.
  static constexpr size_t kNameBlockBytes = 16384;
  // Longest value a read returns (a 2,048-byte buffer with its final NUL).
  static constexpr size_t kMaxValueChars = 2047;

  // Any bytes make a document; nothing fails.
  static IniDocument Parse(std::string_view bytes);
  // The file's bytes, with the writes made so far.
  std::string Serialize() const;

  // The value of the first key named `key` in the first section named
  // `section`, trimmed of blanks and of one pair of enclosing quotes, cut to
  // kMaxValueChars; `def` (likewise trimmed and cut) when there is no such key.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;

  // Names of all sections, in file order, as far as they fit whole into one
  // name block. A name that does not fit whole is dropped with all after it.
  std::vector<std::string> SectionNames() const;
  // Names of the keys of the first section named `section`, in file order and
  // with duplicates, under the same block rule.
  std::vector<std::string> KeyNames(std::string_view section) const;
  bool SectionExists(std::string_view section) const;

  // Sets `key` in `section` to `value`: the key's line is replaced where the
  // key exists; otherwise a line is added after the last key line of the
  // section, or a new section with the key is added at the end of the file.
  // A value is written up to its first line break: the rest could only
  // damage the lines around it.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

 private:
  enum class Kind { kBlank, kSection, kKey };
  struct Line {
    std::string text;  // without its line break
    std::string eol;   // "\r\n", "\n" or "" for a last line without one
    Kind kind = Kind::kBlank;
    std::string name;  // section or key name, trimmed
    bool hasValue = false;
    std::string value;  // raw text after the first "=", untrimmed
  };

  static Line Classify(std::string text, std::string eol);
  // Index of the header line of the first section named `section`, or npos.
  size_t FindSection(std::string_view section) const;
  size_t SectionEnd(size_t header) const;  // index just past its last line
  std::string NewLineBreak() const;

  std::vector<Line> lines_;
};

}  // namespace orbel
