#include "lint_report.h"

#include <algorithm>
#include <cstdio>

#include "base/text_encoding.h"

namespace orbeltool {

const char* SeverityName(Severity level) {
  switch (level) {
    case Severity::kError: return "error";
    case Severity::kWarning: return "warning";
    case Severity::kNote: break;
  }
  return "note";
}

void LintReport::Add(Severity level, size_t line, std::string message) {
  // One line per finding, whatever a decoder's message or a file name holds.
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  // In file order, as a reader goes through the file; findings on the file
  // as a whole (line 0) first.
  const auto at = std::upper_bound(findings_.begin(), findings_.end(), line,
                                   [](size_t l, const Finding& f) { return l < f.Line; });
  findings_.insert(at, Finding{level, line, std::move(message)});
}

size_t LintReport::Count(Severity level) const {
  size_t n = 0;
  for (const Finding& f : findings_) n += f.Level == level ? 1 : 0;
  return n;
}

int LintReport::ExitCode() const {
  if (Count(Severity::kError)) return kCheckErrors;
  return Count(Severity::kWarning) ? kCheckWarnings : kCheckClean;
}

void LintReport::PrintText(std::ostream& os, const std::string& file) const {
  for (const Finding& f : findings_) {
    os << file;
    if (f.Line) os << ':' << f.Line;
    os << ": " << SeverityName(f.Level) << ": " << f.Message << '\n';
  }
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  // Paths and values in another encoding become UTF-8 by the engine's rule,
  // so the document stays valid JSON.
  for (const char ch : orbel::TextToUtf8(text)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += ch;
    }
  }
  return out + '"';
}

void LintReport::PrintJson(std::ostream& os, const std::string& file) const {
  os << "{\"file\": " << JsonString(file) << ", \"errors\": " << Count(Severity::kError)
     << ", \"warnings\": " << Count(Severity::kWarning) << ", \"notes\": " << Count(Severity::kNote)
     << ", \"findings\": [";
  const char* sep = "";
  for (const Finding& f : findings_) {
    os << sep << "\n  {\"severity\": \"" << SeverityName(f.Level) << "\", \"line\": ";
    if (f.Line)
      os << f.Line;
    else
      os << "null";
    os << ", \"message\": " << JsonString(f.Message) << '}';
    sep = ",";
  }
  os << "\n]}\n";
}

}  // namespace orbeltool
