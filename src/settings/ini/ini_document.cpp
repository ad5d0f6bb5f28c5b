// The INI document: lines kept as read, each classified once as a section
// header, a key line or an inert line. Reads scan the classified lines; a
// write edits or inserts one line and classifies it again.
#include "settings/ini/ini_document.h"

#include "settings/ini/ini_text.h"

namespace orbel {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Keeps the leading names of `names` whose bytes, each with its NUL, fit into
// one name block together with the block's final NUL.
std::vector<std::string> FitIntoBlock(std::vector<std::string> names) {
  // The count starts at 1 for the final NUL, and each name adds its size plus its own NUL: the
  // names "ab" and "c" use 1 + 3 + 2 = 6 bytes.
  size_t used = 1;  // the final NUL
  size_t kept = 0;
  for (const std::string& n : names) {
    if (used + n.size() + 1 > IniDocument::kNameBlockBytes) break;
    used += n.size() + 1;
    ++kept;
  }
  names.resize(kept);
  return names;
}

// A name as the profile calls take it: a C string, without surrounding
// blanks.
std::string_view CleanName(std::string_view name) {
  // The name is cut at a NUL before trimming, so "ab\0cd" gives "ab".
  return ini_text::TrimBlanks(name.substr(0, name.find('\0')));
}

// Text that is written as one line: up to its first line break or NUL.
std::string_view OneLine(std::string_view text) {
  // The explicit length of 3 puts the NUL into the set of stop characters; without it the literal
  // would end before the NUL.
  return text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)));
}

}  // namespace

IniDocument::Line IniDocument::Classify(std::string text, std::string eol) {
  Line line;
  line.text = std::move(text);
  line.eol = std::move(eol);
  const std::string_view body = ini_text::TrimBlanks(line.text);
  // A blank line stays kInert.
  if (body.empty()) return line;
  if (body.front() == '[') {
    // The last "]" closes the name, so "[a]b]" names "a]b".
    const size_t close = body.rfind(']');
    if (close == std::string_view::npos) return line;  // not a header, not a key
    line.kind = Kind::kSection;
    line.name = std::string(CleanName(body.substr(1, close - 1)));
    return line;
  }
  // Every other non-blank line is a key line, including a comment starting with ";" and a line
  // without "=". Such a line takes the whole trimmed body as its name and keeps hasValue false.
  line.kind = Kind::kKey;
  const size_t eq = body.find('=');
  line.name = std::string(CleanName(body.substr(0, eq)));
  if (eq != std::string_view::npos) {
    line.hasValue = true;
    // The value is stored raw; reads clean it through CleanValue.
    line.value = std::string(body.substr(eq + 1));
  }
  return line;
}

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  // The byte-order mark is kept apart from the first line, so names are not affected by it and
  // Serialize writes it back.
  if (bytes.starts_with(kUtf8Bom)) {
    doc.bom_ = std::string(kUtf8Bom);
    bytes.remove_prefix(kUtf8Bom.size());
  }
  // A line ends at CR LF, at LF or at a lone CR.
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t brk = bytes.find_first_of("\r\n", pos);
    // The last line without a break gets an empty eol. Input that ends in a break adds no empty
    // line, because the loop stops at the end.
    if (brk == std::string_view::npos) {
      doc.lines_.push_back(Classify(std::string(bytes.substr(pos)), ""));
      break;
    }
    // CR LF counts as a single break, but "a\r\rb" gives the lines "a", "" and "b".
    const size_t brkLen = bytes.substr(brk, 2) == "\r\n" ? 2 : 1;
    doc.lines_.push_back(Classify(std::string(bytes.substr(pos, brk - pos)),
                                  std::string(bytes.substr(brk, brkLen))));
    pos = brk + brkLen;
  }
  return doc;
}

std::string IniDocument::Serialize() const {
  // Without writes, the stored text and breaks reproduce the input bytes exactly.
  std::string out = bom_;
  for (const Line& l : lines_) {
    out += l.text;
    out += l.eol;
  }
  return out;
}

bool IniDocument::FindSection(std::string_view section, Span& span) const {
  const std::string_view want = CleanName(section);
  size_t header = 0;
  // The empty name always finds the lines before the first header, starting at 0.
  if (want.empty()) {
    span.begin = 0;
  } else {
    // A header with an empty name never matches a name search.
    while (header < lines_.size() &&
           !(lines_[header].kind == Kind::kSection && !lines_[header].name.empty() &&
             ini_text::NamesEqual(lines_[header].name, want)))
      ++header;
    if (header == lines_.size()) return false;
    span.begin = header + 1;
  }
  span.end = span.begin;
  while (span.end < lines_.size() && lines_[span.end].kind != Kind::kSection) ++span.end;
  return true;
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
  Span span;
  if (FindSection(section, span)) {
    const std::string_view want = CleanName(key);
    for (size_t i = span.begin; i < span.end; ++i) {
      const Line& l = lines_[i];
      if (l.kind != Kind::kKey || !ini_text::NamesEqual(l.name, want)) continue;
      // The first key of that name decides, even one without a value.
      if (!l.hasValue) break;
      return ini_text::CleanValue(l.value);
    }
  }
  // The default is returned when the section or the key is missing, or when the first matching
  // line has no "=".
  return ini_text::CleanDefault(def);
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const Line& l : lines_)
    if (l.kind == Kind::kSection && !l.name.empty()) names.push_back(l.name);
  return FitIntoBlock(std::move(names));
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  Span span;
  if (!FindSection(section, span)) return names;
  for (size_t i = span.begin; i < span.end; ++i) {
    const Line& l = lines_[i];
    // Only lines with "=" and a name that does not start with ";" are listed.
    if (l.kind == Kind::kKey && l.hasValue && !l.name.empty() && l.name.front() != ';')
      names.push_back(l.name);
  }
  return FitIntoBlock(std::move(names));
}

std::vector<IniDocument::Entry> IniDocument::Entries() const {
  std::vector<Entry> entries;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    if (l.kind == Kind::kInert) continue;
    // Line numbers are 1-based, and the byte-order mark is stored apart, so it never shifts them.
    entries.push_back(Entry{.Line = i + 1,
                            .IsSection = l.kind == Kind::kSection,
                            .Name = l.name,
                            .HasValue = l.hasValue,
                            .Value = l.hasValue ? ini_text::CleanValue(l.value) : std::string()});
  }
  return entries;
}

std::string IniDocument::NewLineBreak() const {
  for (const Line& l : lines_)
    if (!l.eol.empty()) return l.eol;
  // A file with no line break at all, such as an empty or single-line file, gets CR LF.
  return "\r\n";
}

void IniDocument::InsertLine(size_t at, std::string text) {
  const std::string eol = NewLineBreak();
  // A previous last line without a break gets one first; otherwise the new text would join it.
  if (at > 0 && lines_[at - 1].eol.empty()) lines_[at - 1].eol = eol;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Classify(std::move(text), eol));
}

void IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  const std::string_view sectionName = CleanName(OneLine(section));
  const std::string_view keyName = CleanName(OneLine(key));
  // The value is trimmed first and then cut at its first line break or NUL.
  value = OneLine(ini_text::TrimBlanks(value));
  const std::string newLine = std::string(keyName) + "=" + std::string(value);

  Span span;
  if (!FindSection(sectionName, span)) {
    // For a missing section, the header and the key are appended at the end of the file.
    InsertLine(lines_.size(), "[" + std::string(sectionName) + "]");
    InsertLine(lines_.size(), newLine);
    return;
  }
  // The key goes after the last key line, or right after the header when the section has no key
  // lines, so trailing blanks and other inert lines stay below it.
  size_t insertAt = span.begin;
  for (size_t i = span.begin; i < span.end; ++i) {
    Line& l = lines_[i];
    if (l.kind != Kind::kKey) continue;
    insertAt = i + 1;
    // Only the first matching key is edited; later duplicates keep their old values.
    if (!ini_text::NamesEqual(l.name, keyName)) continue;
    // Keep the line up to the "=" and the blanks after it as it stands; only
    // the value changes.
    std::string text;
    const size_t eq = l.text.find('=');
    if (eq == std::string::npos) {
      // A line without "=" gets "=" appended after its trailing blanks are removed.
      text = std::string(ini_text::TrimTrailingBlanks(l.text)) + "=";
    } else {
      const std::string_view after = std::string_view(l.text).substr(eq + 1);
      // The text up to "=" and the blanks after it is kept, so "Name = old" becomes "Name = "
      // followed by the new value.
      text = l.text.substr(0, l.text.size() - ini_text::TrimLeadingBlanks(after).size());
    }
    text += value;
    // Classifying again keeps name and value in step with the new text; the line keeps its own
    // break.
    l = Classify(std::move(text), std::move(l.eol));
    return;
  }
  InsertLine(insertAt, newLine);
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const std::string_view keyName = CleanName(OneLine(key));
  Span span;
  if (!FindSection(CleanName(OneLine(section)), span)) return false;
  bool deleted = false;
  // The loop walks backwards, so each erase only shifts lines that were already visited.
  for (size_t i = span.end; i-- > span.begin;) {
    const Line& l = lines_[i];
    if (l.kind != Kind::kKey || !ini_text::NamesEqual(l.name, keyName)) continue;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
    deleted = true;
  }
  return deleted;
}

bool IniDocument::RenameKey(std::string_view section, std::string_view key,
                            std::string_view newKey) {
  const std::string_view keyName = CleanName(OneLine(key));
  const std::string_view newName = CleanName(OneLine(newKey));
  Span span;
  if (!FindSection(CleanName(OneLine(section)), span)) return false;
  bool renamed = false;
  for (size_t i = span.begin; i < span.end; ++i) {
    Line& l = lines_[i];
    if (l.kind != Kind::kKey || !ini_text::NamesEqual(l.name, keyName)) continue;
    const size_t eq = l.text.find('=');
    std::string text(newName);
    // The "=" and everything after it are kept. Blanks before the old name are dropped, and a line
    // without "=" becomes the new name alone.
    if (eq != std::string::npos) text += l.text.substr(eq);
    l = Classify(std::move(text), std::move(l.eol));
    renamed = true;
  }
  return renamed;
}

}  // namespace orbel
