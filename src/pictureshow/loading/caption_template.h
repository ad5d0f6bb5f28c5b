// The caption template ([Extras] CaptionTemplate): a text with fields in
// braces, filled from the picture being shown.
//
//   {caption}             the classic caption (the [captions] entry, else
//                         the file's base name)
//   {name} {base}         the file name; without its extension
//   {folder}              the name of the folder holding the file
//   {date} {date:FORMAT}  when the picture was taken (default "%d %B %Y")
//   {title}               the picture's own title
//   {n} {count}           its place in the list (from 1) and the list's length
//
// FORMAT takes %d (day, 01-31), %e (day, 1-31), %m (month, 01-12), %B and
// %b (the month's English name, whole and in three letters), %Y (year),
// %y (year, two digits), %H (hour, 00-23), %M (minute), %S (second) and %%;
// anything else stays as written. A field this list does not name, or a
// brace left open, stays as written; "{{" and "}}" are single braces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/civil_time.h"

namespace orbel {

struct CaptionFields {
  std::string Caption;   // {caption}
  std::string FileName;  // the picture's path: {name}, {base}, {folder}
  std::optional<CivilTime> Date;
  std::string Title;  // UTF-8
  int32_t Number = 0;
  int32_t Count = 0;
};

// The template with its fields filled in. Texts in UTF-8 and texts in the
// ANSI code page both stay as they are, unless the result would mix them:
// then every part is turned into UTF-8 (the ANSI parts read as
// Windows-1252), so the caption reads one way.
std::string ExpandCaptionTemplate(std::string_view text, const CaptionFields& fields);

// A date by the FORMAT of {date:FORMAT}.
std::string FormatCaptionDate(std::string_view format, const CivilTime& t);

// Whether name (the text between the braces) is a field of the template.
bool IsCaptionField(std::string_view name);
// The braced names of text that are no field (they show as written), in
// order.
std::vector<std::string> UnknownCaptionFields(std::string_view text);

}  // namespace orbel
