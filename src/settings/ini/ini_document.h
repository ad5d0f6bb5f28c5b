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
  // kMaxValueChars; `def` (without trailing spaces and enclosing quotes, cut
  // likewise) when there is no such key. The lines before the first section
  // header form the section with the empty name.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;

  // Names of all sections, in file order, as far as they fit whole into one
  // name block; a name that does not fit whole is dropped with all after it.
  // Sections with an empty name are not listed.
  std::vector<std::string> SectionNames() const;
  // Names of the keys of the first section named `section`, in file order and
  // with duplicates, under the same block rule. Lines without "=", comment
  // keys (starting with ";") and empty names are not listed.
  std::vector<std::string> KeyNames(std::string_view section) const;

  // Sets `key` in `section` to `value`: the key's line is replaced where the
  // key exists; otherwise a line is added after the last key line of the
  // section, or a new section with the key is added at the end of the file.
  // Names and value are trimmed of blanks. Names and value
  // are taken up to their first line break or NUL: the rest could only damage
  // the lines around them.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // The section headers and key lines as the reads see them, in file order,
  // for tools that point at a line of the file.
  struct Entry {
    size_t Line = 0;  // 1-based; a byte-order mark is no line
    bool IsSection = false;
    std::string Name;       // trimmed, as reads match it
    bool HasValue = false;  // a key line with "="
    std::string Value;      // as a read returns it
  };
  std::vector<Entry> Entries() const;
  // Whether the file started with a UTF-8 byte-order mark.
  bool HasUtf8Bom() const { return !bom_.empty(); }

  // Removes the key from the first section named `section`: every line of
  // that name there, so no reader finds it afterwards; the rest of the file
  // stays as it is. False when the key was not there.
  bool DeleteKey(std::string_view section, std::string_view key);
  // Gives every line of the key in the first section named `section` the
  // name `newKey`, where it stands: the value, the blanks after "=" and the
  // line's place (which orders a list section) stay. False when the key was
  // not there.
  bool RenameKey(std::string_view section, std::string_view key, std::string_view newKey);

 private:
  enum class Kind {
    kInert,    // blank, or a "[" line without "]": belongs to no entry
    kSection,  // "[name]"
    kKey,      // "name=value", or a line without "=" (a name alone)
  };
  struct Line {
    std::string text;  // without its line break
    std::string eol;   // "\r\n", "\n", "\r" or "" for a last line without one
    Kind kind = Kind::kInert;
    std::string name;  // section or key name, trimmed, up to a NUL
    bool hasValue = false;
    std::string value;  // raw text after the first "=", untrimmed
  };
  // Lines [begin, end) of a section's body: after its header up to the next
  // header.
  struct Span {
    size_t begin = 0;
    size_t end = 0;
  };

  static Line Classify(std::string text, std::string eol);
  // The body of the first section named `section` (trimmed); the empty name
  // stands for the lines before the first header, which always exist.
  bool FindSection(std::string_view section, Span& span) const;
  std::string NewLineBreak() const;
  void InsertLine(size_t at, std::string text);

  std::string bom_;  // a UTF-8 byte-order mark the file starts with
  std::vector<Line> lines_;
};

}  // namespace orbel
