/*
 * Checks a settings file as text, in two passes the caller runs in order: LintSettingsEncoding
 * looks at the raw bytes and returns false when nothing else is worth checking, then
 * LintSettingsText walks doc.Entries() once. While it walks, it keeps the current section's state
 * (whether it is read, whether its keys are known, which keys it has seen). Each key found in the
 * SettingKeys() table goes to LintValue for its value. Unknown names get a suggestion from
 * NearestName, which compares names by an edit distance that ignores letter case.
 */
#include "lint_settings_file.h"

#include <algorithm>
#include <map>
#include <span>
#include <variant>

#include "base/str_to_int.h"
#include "base/text_encoding.h"
#include "pictureshow/loading/caption_template.h"
#include "settings/ini/ini_text.h"
#include "settings/saver_setting.h"

namespace orbeltool {

namespace {

using orbel::IniDocument;
using orbel::ini_text::NamesEqual;

// KnownSections joins these three lists for header checks; kListSections decides whether a
// repeated key is a note or a warning, and only kSettingSections have their keys looked up.
constexpr std::string_view kSettingSections[] = {"Set", "Caption", "Extras"};
constexpr std::string_view kListSections[] = {"Pictures", "Music", "Flash", "Video", "Web"};
constexpr std::string_view kOtherSections[] = {"Transitions", "captions"};

// Changes ASCII letters only; bytes of 0x80 and up stay as they are, so non-ASCII letters must
// match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Edit distance (insertions, deletions, substitutions) kept in one row, ignoring ASCII case:
// "Pictrues" against "Pictures" costs 2, because two letters change.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // diagonal keeps the previous row's value at j-1 before row[j-1] is overwritten, which the
    // substitution cost needs.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      // The first two terms cost a deletion or an insertion; the third is a substitution, free
      // when the letters match.
      row[j] = std::min(
          {row[j] + 1, row[j - 1] + 1, diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool Contains(std::span<const std::string_view> names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view n) { return NamesEqual(n, name); });
}

std::vector<std::string_view> KnownSections() {
  std::vector<std::string_view> names;
  for (auto list : {std::span<const std::string_view>(kSettingSections),
                    std::span<const std::string_view>(kListSections),
                    std::span<const std::string_view>(kOtherSections)})
    names.insert(names.end(), list.begin(), list.end());
  return names;
}

// The keys the SettingKeys() table lists for this section, used only as candidates for a
// suggestion.
std::vector<std::string_view> KeysOf(std::string_view section) {
  std::vector<std::string_view> keys;
  for (const orbel::SettingKey& k : orbel::SettingKeys())
    if (NamesEqual(k.Section, section)) keys.push_back(k.Key);
  return keys;
}

const orbel::SettingKey* FindKey(std::string_view section, std::string_view key) {
  for (const orbel::SettingKey& k : orbel::SettingKeys())
    if (NamesEqual(k.Section, section) && NamesEqual(k.Key, key)) return &k;
  return nullptr;
}

// The hint is added only when NearestName returns something; open and close wrap it, as "[" and
// "]" do for section names.
std::string WithNearest(std::string message, std::string_view name,
                        const std::vector<std::string_view>& known, std::string_view open,
                        std::string_view close) {
  const std::string nearest = NearestName(name, known);
  if (!nearest.empty())
    message += "; did you mean " + std::string(open) + nearest + std::string(close) + "?";
  return message;
}

// What the saver reads from one known key's value, when that is not simply
// the value: the finding (or nothing).
void LintValue(const orbel::SettingKey& k, const IniDocument::Entry& e, LintReport& report) {
  // A default-built settings object; the member a key points to gives the default number named in
  // the messages.
  static const orbel::TSaverSetting kDefaults;
  const std::string shown =
      "[" + std::string(k.Section) + "] " + std::string(k.Key) + "=" + e.Value;
  // k.Member holds a pointer to a member; that member's type picks the checks: numbers, flags and
  // bytes here, strings below.
  std::visit(
      [&](auto member) {
        using T = std::remove_cvref_t<decltype(kDefaults.*member)>;
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> ||
                      std::is_same_v<T, uint8_t>) {
          const int32_t def = static_cast<int32_t>(kDefaults.*member);
          const std::optional<int32_t> v = orbel::StrToInt(e.Value);
          if (!v) {
            report.Warning(e.Line,
                           shown + ": not a number; reads as the default " + std::to_string(def));
            return;
          }
          const int32_t n = *v;
          if (k.Rule == orbel::KeyRule::kLow8Bits) {
            // A value of 258 reads as 258 & 0xFF = 2 and gets the "only the low 8 bits" warning;
            // 259 reads as 3, which is above 2 and gets the "fits no picture" warning.
            const int32_t low = n & 0xFF;
            if (low > 2)
              report.Warning(e.Line, shown + ": reads as " + std::to_string(low) +
                                         ", which fits no picture to the screen (0 fits, 1 "
                                         "keeps the original size, 2 stretches)");
            else if (low != n)
              report.Warning(
                  e.Line, shown + ": only the low 8 bits count; reads as " + std::to_string(low));
          } else if (k.Rule == orbel::KeyRule::kCaptionPosition && (n < 0 || n > 5)) {
            report.Warning(e.Line, shown + ": not 0 to 5; reads as 0 (no caption)");
          } else if (k.Rule == orbel::KeyRule::kRange && (n < k.Min || n > k.Max)) {
            report.Warning(e.Line, shown + ": not " + std::to_string(k.Min) + " to " +
                                       std::to_string(k.Max) + "; reads as the default " +
                                       std::to_string(def));
          } else if (k.Key == "ImageInterval" && n <= 0) {
            // These name-based checks are reached only when no rule branch above matched, for
            // example a kRange key whose value is in range.
            report.Error(e.Line, shown +
                                     ": the show never moves on from its first picture "
                                     "(the interval is in seconds, 1 or more)");
          } else if (k.Key == "EffectSpeed2" && (n < 1 || n > 5)) {
            report.Warning(e.Line, shown +
                                       ": not 1 (fastest) to 5 (slowest); transitions "
                                       "keep the show's own pace");
          }
        } else if constexpr (std::is_same_v<T, std::string>) {
          // Among the string keys, only CaptionTemplate is checked.
          if (k.Key != "CaptionTemplate") return;
          for (const std::string& name : orbel::UnknownCaptionFields(e.Value))
            report.Note(e.Line, shown + ": {" + name +
                                    "} is no field and shows as written (fields: caption, "
                                    "name, base, folder, date, date:FORMAT, title, n, count)");
        }
      },
      k.Member);
}

}  // namespace

std::string NearestName(std::string_view name, const std::vector<std::string_view>& known) {
  std::string_view best;
  // The smallest distance wins, and on a tie the earlier name in known is kept.
  size_t bestDistance = SIZE_MAX;
  for (std::string_view k : known) {
    const size_t d = EditDistance(name, k);
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  // A slip: a few characters added, dropped or changed, at most a third
  // of the name.
  const size_t allowed = std::max<size_t>(1, std::min(name.size(), best.size()) / 3);
  // For "Pictrues" against "Pictures" the limit is max(1, 8 / 3) = 2 and the distance is 2, so the
  // name is suggested. For "Setting" against "Set" the limit is max(1, 3 / 3) = 1 and the distance
  // is 4, so the prefix test below decides.
  if (bestDistance <= allowed) return std::string(best);
  // Or a known name with something added or cut at its end ("Setting" for
  // "Set").
  const auto startsWith = [](std::string_view s, std::string_view prefix) {
    // A prefix must be at least 3 characters, and a distance of 0 means it is equal once case is
    // ignored.
    return prefix.size() >= 3 && s.size() >= prefix.size() &&
           EditDistance(s.substr(0, prefix.size()), prefix) == 0;
  };
  // The first name in known that matches in either direction is returned, so the order of known
  // decides.
  for (std::string_view k : known)
    if (startsWith(name, k) || startsWith(k, name)) return std::string(k);
  // The empty result means no suggestion.
  return std::string();
}

size_t KeyLine(const IniDocument& doc, std::string_view section, std::string_view key) {
  bool inSection = false, sectionSeen = false;
  for (const IniDocument::Entry& e : doc.Entries()) {
    if (e.IsSection) {
      // The next header after the matching section ends the search.
      if (inSection) return 0;
      // Once a section of that name has been seen, later ones with the same name are never
      // entered, which matches the rule that only the first is read; a header without a name never
      // matches.
      inSection = !sectionSeen && !e.Name.empty() && NamesEqual(e.Name, section);
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    if (inSection && e.HasValue && NamesEqual(e.Name, key)) return e.Line;
  }
  return 0;
}

bool LintSettingsEncoding(std::string_view bytes, const IniDocument& doc, LintReport& report) {
  // A byte-order mark for UTF-16 in either byte order, or a NUL anywhere, makes the file
  // unreadable as settings.
  const bool utf16Bom = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
  if (utf16Bom || bytes.find('\0') != std::string_view::npos) {
    report.Error(0, std::string(utf16Bom ? "the file is UTF-16" : "the file holds NUL bytes") +
                        ": the saver reads its text as UTF-8 or in the ANSI code page, so every "
                        "name ends at the first NUL and it reads nothing (every setting its "
                        "default, no pictures); save it as UTF-8");
    // False tells the caller to skip LintSettingsText.
    return false;
  }
  if (bytes.empty()) {
    report.Note(0, "the file is empty: every setting takes its default");
    return true;
  }
  // A file of plain ASCII is valid UTF-8 but gets no note, because its encoding changes nothing.
  const bool high = std::any_of(bytes.begin(), bytes.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  // The three bytes of the UTF-8 mark are left out before validating.
  const std::string_view body = doc.HasUtf8Bom() ? bytes.substr(3) : bytes;
  if (orbel::IsValidUtf8(body)) {
    if (doc.HasUtf8Bom())
      report.Note(0,
                  "UTF-8 with a byte-order mark: the saver skips the mark and reads its "
                  "texts as UTF-8");
    else if (high)
      report.Note(0, "UTF-8: the saver reads its texts as UTF-8");
    return true;
  }
  if (doc.HasUtf8Bom())
    report.Warning(0,
                   "starts with a UTF-8 byte-order mark but is not UTF-8: texts that are not "
                   "valid UTF-8 are read in the ANSI code page (Windows-1252 on Linux)");
  else
    report.Note(0,
                "not UTF-8: the saver reads its texts in the ANSI code page (the system's on "
                "Windows, Windows-1252 on Linux)");
  return true;
}

void LintSettingsText(const IniDocument& doc, LintReport& report) {
  const std::vector<std::string_view> sections = KnownSections();
  // Keys are in lower case, so [set] repeats [Set].
  std::map<std::string, size_t> sectionLines;  // lower-case name: first header's line
  std::map<std::string, size_t> keyLines;      // of the section being read
  std::string section;                         // the section the lines belong to
  bool readSection = false;                    // whether the saver reads it (its first header)
  bool knownSection = false;                   // whether check knows its keys
  bool beforeHeaders = true;
  const auto lower = [](std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
  };
  for (const IniDocument::Entry& e : doc.Entries()) {
    if (e.IsSection) {
      beforeHeaders = false;
      section = e.Name;
      // Cleared at each header, so repeated keys are found only within one section.
      keyLines.clear();
      knownSection = false;
      readSection = false;
      if (e.Name.empty()) {
        // readSection stays false, so this section's keys are skipped without further findings.
        report.Warning(e.Line, "a section without a name: never read");
        continue;
      }
      const auto [first, isNew] = sectionLines.emplace(lower(e.Name), e.Line);
      if (!isNew) {
        report.Warning(e.Line, "[" + e.Name + "] again (first at line " +
                                   std::to_string(first->second) +
                                   "): only the first is read, so everything in this one is "
                                   "ignored");
        // readSection stays false, so keys under a repeated header get no findings beyond this
        // one.
        continue;
      }
      readSection = true;
      knownSection = Contains(sections, e.Name);
      if (!knownSection)
        report.Warning(e.Line, WithNearest("unknown section [" + e.Name + "]: never read", e.Name,
                                           sections, "[", "]"));
      continue;
    }
    // Comment lines are entries whose name starts with ';'.
    if (!e.Name.empty() && e.Name.front() == ';') continue;  // a comment
    if (beforeHeaders) {
      report.Warning(e.Line, "'" + e.Name + "' before any section: never read");
      continue;
    }
    // Keys of unread or unknown sections are not checked; the header's warning covers them.
    if (!readSection || !knownSection) continue;
    if (!e.HasValue) {
      report.Warning(e.Line, "'" + e.Name + "' in [" + section + "] has no '=': not read as a key");
      continue;
    }
    // Repeats are found ignoring ASCII case.
    const auto [first, isNew] = keyLines.emplace(lower(e.Name), e.Line);
    const bool list = Contains(kListSections, section);
    if (!isNew) {
      if (list)
        report.Note(e.Line, "[" + section + "] " + e.Name + " listed again (first at line " +
                                std::to_string(first->second) +
                                "): both are listed, with the first line's value");
      else
        report.Warning(e.Line, "[" + section + "] " + e.Name + " again (first at line " +
                                   std::to_string(first->second) + "): only the first is read");
      continue;
    }
    // A [Transitions] key is a number whose style is n / 3: keys 0 to 383 name styles 0 to 127,
    // while 384 / 3 = 128 is warned.
    if (NamesEqual(section, "Transitions")) {
      const std::optional<int32_t> n = orbel::StrToInt(e.Name);
      if (!n)
        report.Warning(e.Line, "[Transitions] " + e.Name + ": not a style number; ignored");
      else if (*n / 3 < 0 || *n / 3 > 127)
        report.Warning(e.Line, "[Transitions] " + e.Name + " names style " +
                                   std::to_string(*n / 3) + ", which does not exist; ignored");
      continue;
    }
    // [captions] is known but its keys are not checked.
    if (!Contains(kSettingSections, section)) continue;
    if (const orbel::SettingKey* k = FindKey(section, e.Name)) {
      LintValue(*k, e, report);
      continue;
    }
    // The suggestion comes from the keys of the same section.
    std::string message = WithNearest("unknown key " + e.Name + " in [" + section + "]: ignored",
                                      e.Name, KeysOf(section), "", "");
    // It also names any other setting section that has a key of that name.
    for (std::string_view other : kSettingSections)
      if (!NamesEqual(other, section) && FindKey(other, e.Name))
        message += "; " + e.Name + " is a key of [" + std::string(other) + "]";
    report.Warning(e.Line, message);
  }
}

}  // namespace orbeltool
