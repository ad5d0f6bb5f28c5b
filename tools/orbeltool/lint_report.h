// What `orbeltool check` finds in a saver: one finding per mistake, each an
// error (the saver will not show what its author meant: a black or frozen
// screen, pictures that never come), a warning (something is ignored,
// skipped or differs between builds) or a note (how the saver reads
// something, for the author to know). Printed one line each, or as JSON.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace orbeltool {

enum class Severity { kNote, kWarning, kError };

struct Finding {
  Severity Level = Severity::kNote;
  size_t Line = 0;  // 1-based line of the settings file; 0 for none
  std::string Message;
};

// check's exit codes: 0 nothing worse than notes, 1 warnings, 2 errors.
constexpr int kCheckClean = 0;
constexpr int kCheckWarnings = 1;
constexpr int kCheckErrors = 2;

class LintReport {
 public:
  void Add(Severity level, size_t line, std::string message);
  void Error(size_t line, std::string message) { Add(Severity::kError, line, std::move(message)); }
  void Warning(size_t line, std::string message) {
    Add(Severity::kWarning, line, std::move(message));
  }
  void Note(size_t line, std::string message) { Add(Severity::kNote, line, std::move(message)); }

  // By line; findings of one line in the order they were added.
  const std::vector<Finding>& Findings() const { return findings_; }
  size_t Count(Severity level) const;
  int ExitCode() const;

  // One line per finding, "FILE:LINE: error: message" ("FILE: ..." without
  // a line).
  void PrintText(std::ostream& os, const std::string& file) const;
  // {"file": ..., "errors": N, "warnings": N, "notes": N, "findings":
  // [{"severity": ..., "line": N or null, "message": ...}, ...]}
  void PrintJson(std::ostream& os, const std::string& file) const;

 private:
  std::vector<Finding> findings_;
};

const char* SeverityName(Severity level);
// text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

}  // namespace orbeltool
