/*
 * Fills caption templates from a picture's fields. ScanTemplate splits a template into literal
 * characters and braced names, FieldValue turns a name into text from CaptionFields, and
 * ExpandCaptionTemplate keeps literals and values as separate parts so their encodings can be
 * judged apart. IsCaptionField and UnknownCaptionFields run the same scan and lookup, so what they
 * call a field is exactly what expansion fills.
 */
#include "pictureshow/loading/caption_template.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "base/text_encoding.h"
#include "settings/paths.h"

namespace orbel {
namespace {

constexpr std::string_view kDefaultDateFormat = "%d %B %Y";
constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Months out of range are clamped, so 0 names January and 13 December, and kMonths is never
// indexed out of bounds.
size_t MonthIndex(const CivilTime& t) {
  return static_cast<size_t>(std::clamp(t.Month, 1, 12) - 1);
}

// Only the last two decimal digits are kept: 7 gives "07", 2024 % 100 = 24 gives "24", and 123
// gives "23".
std::string TwoDigits(int32_t v) {
  return {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}

std::string FolderName(std::string_view path) {
  // The folder part may end in a separator; stripping it lets ExtractFileName return the folder's
  // own name rather than an empty one.
  std::string folder = ExtractFilePath(path);
  while (!folder.empty() && IsPathSeparator(folder.back())) folder.pop_back();
  return ExtractFileName(folder);
}

std::string BaseName(std::string_view path) {
  const std::string name = ExtractFileName(path);
  return name.substr(0, name.size() - ExtractFileExt(name).size());
}

// The value of the field named name; none when it is not a field.
std::optional<std::string> FieldValue(std::string_view name, const CaptionFields& f) {
  if (name == "caption") return f.Caption;
  if (name == "name") return ExtractFileName(f.FileName);
  if (name == "base") return BaseName(f.FileName);
  if (name == "folder") return FolderName(f.FileName);
  if (name == "title") return f.Title;
  if (name == "n") return std::to_string(f.Number);
  if (name == "count") return std::to_string(f.Count);
  // A bare {date} uses kDefaultDateFormat and {date:FORMAT} the text after the five-character
  // prefix; with no date the field still exists and yields empty text.
  if (name == "date" || name.starts_with("date:")) {
    if (!f.Date) return std::string();
    return FormatCaptionDate(name == "date" ? kDefaultDateFormat : name.substr(5), *f.Date);
  }
  return std::nullopt;
}

bool IsAscii(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

// Empty fields suffice because only whether a name is known matters; a name like "date:%Y" counts
// as a field even though there is no date.
bool IsCaptionField(std::string_view name) { return FieldValue(name, CaptionFields{}).has_value(); }

std::string FormatCaptionDate(std::string_view format, const CivilTime& t) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    // A '%' that is the last character has no letter after it and is copied as it is.
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    const char c = format[++i];
    switch (c) {
      case 'd': out += TwoDigits(t.Day); break;
      case 'e': out += std::to_string(t.Day); break;
      case 'm': out += TwoDigits(t.Month); break;
      case 'B': out += kMonths[MonthIndex(t)]; break;
      case 'b': out += kMonths[MonthIndex(t)].substr(0, 3); break;
      case 'Y': out += std::to_string(t.Year); break;
      case 'y': out += TwoDigits(t.Year % 100); break;
      case 'H': out += TwoDigits(t.Hour); break;
      case 'M': out += TwoDigits(t.Minute); break;
      case 'S': out += TwoDigits(t.Second); break;
      case '%': out += '%'; break;
      // An unknown letter keeps both characters, so "%q" stays "%q".
      default: out += '%'; out += c;
    }
  }
  return out;
}

namespace {

// Walks text as the template reads it: each character that stands for
// itself goes to literal, each braced name to field, which answers whether
// it is a field (else its opening brace stands for itself).
void ScanTemplate(std::string_view text, const std::function<void(char)>& literal,
                  const std::function<bool(std::string_view)>& field) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Doubled braces give one literal brace; a lone '}' falls through to the literal case.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      literal(c);
      ++i;
      continue;
    }
    if (c == '{') {
      const size_t close = text.find('}', i + 1);
      // The name runs to the first '}' after the brace, so "{a{caption}" reads the name
      // "a{caption", which is no field: '{' and 'a' become literal and the scan then finds
      // {caption} on its own.
      if (close != std::string_view::npos && field(text.substr(i + 1, close - i - 1))) {
        i = close;
        continue;
      }
    }
    literal(c);
  }
}

}  // namespace

std::vector<std::string> UnknownCaptionFields(std::string_view text) {
  std::vector<std::string> unknown;
  ScanTemplate(
      text, [](char) {},
      [&](std::string_view name) {
        if (IsCaptionField(name)) return true;
        // Each occurrence is recorded, so a name used twice appears twice.
        unknown.emplace_back(name);
        return false;
      });
  return unknown;
}

std::string ExpandCaptionTemplate(std::string_view text, const CaptionFields& fields) {
  // The parts in order: the template's own text and the fields' values.
  std::vector<std::string> parts(1);
  ScanTemplate(
      text, [&](char c) { parts.back() += c; },
      [&](std::string_view name) {
        std::optional<std::string> value = FieldValue(name, fields);
        if (!value) return false;
        parts.push_back(std::move(*value));
        parts.emplace_back();
        return true;
      });

  std::string joined;
  for (const std::string& p : parts) joined += p;
  if (IsValidUtf8(joined)) return joined;
  // Some part is not UTF-8 (the ANSI code page): when no other part is
  // UTF-8 beyond ASCII the bytes read one way as they are.
  bool mixed = false;
  // Pure-ASCII parts are valid UTF-8 too but read the same either way, so only a non-ASCII UTF-8
  // part makes the result mixed.
  for (const std::string& p : parts) mixed = mixed || (!IsAscii(p) && IsValidUtf8(p));
  if (!mixed) return joined;
  std::string utf8;
  for (const std::string& p : parts) utf8 += TextToUtf8(p);
  return utf8;
}

}  // namespace orbel
