// The INI document: lines kept as read, each classified once as a section
// header, a key line or a blank line. Reads scan the classified lines; a
// write edits or inserts one line and classifies it again.
#include "settings/ini/ini_document.h"

#include "settings/ini/ini_text.h"

namespace orbel {

namespace {

constexpr size_t npos = static_cast<size_t>(-1);

// Keeps the leading names of `names` whose bytes, each with its NUL, fit into
// one name block together with the block's final NUL.
std::vector<std::string> FitIntoBlock(std::vector<std::string> names) {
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

}  // namespace

IniDocument::Line IniDocument::Classify(std::string text, std::string eol) {
  Line line;
  line.text = std::move(text);
  line.eol = std::move(eol);
  const std::string_view body = ini_text::TrimBlanks(line.text);
  if (body.empty()) return line;
  if (body.front() == '[') {
    line.kind = Kind::kSection;
    std::string_view inner = body.substr(1);
    const size_t close = inner.rfind(']');
    if (close != std::string_view::npos) inner = inner.substr(0, close);
    line.name = std::string(ini_text::TrimBlanks(inner));
    return line;
  }
  line.kind = Kind::kKey;
  const size_t eq = body.find('=');
  if (eq == std::string_view::npos) {
    line.name = std::string(body);
    return line;
  }
  line.name = std::string(ini_text::TrimBlanks(body.substr(0, eq)));
  line.hasValue = true;
  line.value = std::string(body.substr(eq + 1));
  return line;
}

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t nl = bytes.find('\n', pos);
    if (nl == std::string_view::npos) {
      doc.lines_.push_back(Classify(std::string(bytes.substr(pos)), ""));
      break;
    }
    size_t end = nl;
    if (end > pos && bytes[end - 1] == '\r') --end;
    doc.lines_.push_back(
        Classify(std::string(bytes.substr(pos, end - pos)), std::string(bytes.substr(end, nl + 1 - end))));
    pos = nl + 1;
  }
  return doc;
}

std::string IniDocument::Serialize() const {
  std::string out;
  for (const Line& l : lines_) {
    out += l.text;
    out += l.eol;
  }
  return out;
}

size_t IniDocument::FindSection(std::string_view section) const {
  const std::string_view want = ini_text::TrimBlanks(section);
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Kind::kSection && ini_text::NamesEqual(lines_[i].name, want)) return i;
  return npos;
}

size_t IniDocument::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::kSection) ++i;
  return i;
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
  const size_t header = FindSection(section);
  if (header != npos) {
    const std::string_view want = ini_text::TrimBlanks(key);
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
      const Line& l = lines_[i];
      if (l.kind == Kind::kKey && ini_text::NamesEqual(l.name, want))
        return ini_text::CleanValue(l.value);
    }
  }
  return ini_text::CleanValue(def);
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const Line& l : lines_)
    if (l.kind == Kind::kSection) names.push_back(l.name);
  return FitIntoBlock(std::move(names));
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  const size_t header = FindSection(section);
  if (header == npos) return names;
  const size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i)
    if (lines_[i].kind == Kind::kKey) names.push_back(lines_[i].name);
  return FitIntoBlock(std::move(names));
}

bool IniDocument::SectionExists(std::string_view section) const {
  return FindSection(section) != npos;
}

std::string IniDocument::NewLineBreak() const {
  for (const Line& l : lines_)
    if (!l.eol.empty()) return l.eol;
  return "\r\n";
}

void IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  value = value.substr(0, value.find_first_of("\r\n"));
  const std::string eol = NewLineBreak();
  const size_t header = FindSection(section);
  if (header == npos) {
    if (!lines_.empty() && lines_.back().eol.empty()) lines_.back().eol = eol;
    lines_.push_back(Classify("[" + std::string(section) + "]", eol));
    lines_.push_back(Classify(std::string(key) + "=" + std::string(value), eol));
    return;
  }
  const std::string_view want = ini_text::TrimBlanks(key);
  const size_t end = SectionEnd(header);
  size_t lastKey = header;
  for (size_t i = header + 1; i < end; ++i) {
    Line& l = lines_[i];
    if (l.kind != Kind::kKey) continue;
    if (ini_text::NamesEqual(l.name, want)) {
      // Keep everything up to the "=" and the blanks after it as it stands;
      // only the value changes.
      const size_t eq = l.text.find('=');
      std::string text;
      if (eq == std::string::npos) {
        text = l.text + "=";
      } else {
        const size_t valueStart = l.text.size() - ini_text::TrimLeadingBlanks(
                                                      std::string_view(l.text).substr(eq + 1))
                                                      .size();
        text = l.text.substr(0, valueStart);
      }
      text += value;
      l = Classify(std::move(text), std::move(l.eol));
      return;
    }
    lastKey = i;
  }
  if (lines_[lastKey].eol.empty()) lines_[lastKey].eol = eol;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lastKey + 1),
                Classify(std::string(key) + "=" + std::string(value), eol));
}

}  // namespace orbel
