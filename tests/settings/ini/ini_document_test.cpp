// Reading and writing INI text by the profile-file rules.
#include "settings/ini/ini_document.h"

#include <gtest/gtest.h>

#include <string>

namespace orbel {
namespace {

TEST(IniDocumentRead, ValuesByProfileRules) {
  // Cases show what the trimming does around "=": spaces and tabs go from both ends of names and
  // values, and only the first "=" splits a line ("a=b"). One pair of like quotes around a value
  // is removed, while a lone, mixed or inner quote stays. Names match regardless of case, and for
  // a key that appears twice the first wins ("Dup" before "dup").
  const IniDocument doc = IniDocument::Parse(
      "[Set]\r\n"
      "Plain=abc\r\n"
      "  Spaced   =   two words   \r\n"
      "Tabbed\t=\tx\t\r\n"
      "DQ=\"quoted\"\r\n"
      "SQ=' single '\r\n"
      "Unbalanced=\"open\r\n"
      "Mixed=\"a'\r\n"
      "Inner=a\"b\"c\r\n"
      "Twice=\"\"x\"\"\r\n"
      "Empty=\r\n"
      "OnlyQuotes=\"\"\r\n"
      "Eq=a=b\r\n"
      "Dup=first\r\n"
      "dup=second\r\n"
      "[set]\r\n"
      "Second=hidden\r\n"
      "Plain=hidden too\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* want;
  };
  const Case cases[] = {
      {"Set", "Plain", "abc"},
      {"SET", "plain", "abc"},
      {"Set", "Spaced", "two words"},
      {"Set", "  Spaced ", "two words"},
      {"Set", "Tabbed", "x"},
      {"Set", "DQ", "quoted"},
      {"Set", "SQ", " single "},
      {"Set", "Unbalanced", "\"open"},
      {"Set", "Mixed", "\"a'"},
      {"Set", "Inner", "a\"b\"c"},
      {"Set", "Twice", "\"x\""},
      {"Set", "Empty", ""},
      {"Set", "OnlyQuotes", ""},
      {"Set", "Eq", "a=b"},
      {"Set", "DUP", "first"},
      {"Set", "Second", "<def>"},  // a second [set] is never searched
      {"Set", "Missing", "<def>"},
      {"Other", "Plain", "<def>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(doc.ReadString(c.section, c.key, "<def>"), c.want) << c.section << "/" << c.key;
}

TEST(IniDocumentRead, LongValuesAreCutAfterQuotesAreRemoved) {
  const std::string big(3000, 'v');
  // 3000 characters each: k is quoted, j is bare, and the default of a missing key is just as
  // long.
  const IniDocument doc = IniDocument::Parse("[s]\nk=\"" + big + "\"\nj=" + big + "\n");
  // The quotes are stripped first and the cut comes after, so k yields exactly kMaxValueChars 'v's
  // rather than a quote plus one fewer.
  EXPECT_EQ(doc.ReadString("s", "k", ""), std::string(IniDocument::kMaxValueChars, 'v'));
  EXPECT_EQ(doc.ReadString("s", "j", ""), std::string(IniDocument::kMaxValueChars, 'v'));
  EXPECT_EQ(doc.ReadString("s", "x", big), std::string(IniDocument::kMaxValueChars, 'v'));
}

TEST(IniDocumentRead, DefaultsLoseTrailingSpacesAndEnclosingQuotes) {
  const IniDocument doc = IniDocument::Parse("[s]\nflag\nflag=1\n");
  // Defaults are handled unlike values: trailing spaces go but leading ones stay, three spaces
  // read as one, tabs are kept, enclosing quotes go (also after a trailing space is dropped), and
  // a lone quote stays.
  const std::pair<const char*, const char*> cases[] = {
      {"  def  ", "  def"}, {"   ", " "}, {"\"q\"", "q"}, {"\tdef\t", "\tdef\t"},
      {"'x' ", "x"},        {"\"", "\""}, {"", ""},
  };
  for (const auto& [def, want] : cases) EXPECT_EQ(doc.ReadString("s", "none", def), want) << def;
  // The first key of a name decides: a line without "=" reads as absent.
  EXPECT_EQ(doc.ReadString("s", "flag", "d"), "d");
}

TEST(IniDocumentNames, FileOrderWithDuplicatesAndOnlyReadableKeys) {
  // Keys before the first header belong to the leading section "". The file also has a valueless
  // name, a comment, a key with an empty name and an empty header "[]".
  const IniDocument doc = IniDocument::Parse(
      "lead=1\n[B]\nz=1\na=2\nZ=3\nnovalue\n;comment=1\n=empty\n\n[A]\nx=1\n[]\n[b]\ny=1\n");
  // Sections come in file order with case-only duplicates listed again ("B" and "b"); the "[]"
  // header is not listed.
  EXPECT_EQ(doc.SectionNames(), (std::vector<std::string>{"B", "A", "b"}));
  // "b" finds the first section named B regardless of case, so only its readable keys come back; y
  // under the later [b] does not.
  EXPECT_EQ(doc.KeyNames("b"), (std::vector<std::string>{"z", "a", "Z"}));
  // The leading section holds only "lead"; the keys under "[]" do not belong to it.
  EXPECT_EQ(doc.KeyNames(""), std::vector<std::string>{"lead"});
  EXPECT_EQ(doc.KeyNames("missing"), std::vector<std::string>{});
}

TEST(IniDocumentNames, BlockKeepsOnlyNamesThatFitWhole) {
  // 16,384 bytes hold names with their NULs plus the final NUL: 1,638 names of
  // 9 characters fill 16,380 bytes + 1; a 1,639th name of two characters
  // (3 bytes with its NUL) still fits exactly, a third character does not.
  for (const size_t lastLen : {size_t{2}, size_t{3}}) {
    // Names are "k" plus eight digits, 9 characters each, used both as keys and as section
    // headers.
    std::string keys = "[s]\n";
    std::string sections;
    for (int i = 0; i < 1638; ++i) {
      const std::string name = "k" + std::to_string(10000000 + i);
      keys += name + "=1\n";
      sections += "[" + name + "]\n";
    }
    const std::string last(lastLen, 'z');
    // "after" follows the last name, so the list must end at the first name that does not fit
    // rather than skip it.
    keys += last + "=1\nafter=1\n";
    sections += "[" + last + "]\n[after]\n";
    // With "zzz" the block would need 16,380 + 4 + 1 = 16,385 bytes, so the list ends at
    // k10001637, the 1,638th name.
    const size_t want = lastLen == 2 ? 1639 : 1638;
    const std::string wantLast = lastLen == 2 ? "zz" : "k10001637";
    const auto keyNames = IniDocument::Parse(keys).KeyNames("s");
    const auto sectionNames = IniDocument::Parse(sections).SectionNames();
    ASSERT_EQ(keyNames.size(), want) << lastLen;
    ASSERT_EQ(sectionNames.size(), want) << lastLen;
    EXPECT_EQ(keyNames.back(), wantLast);
    EXPECT_EQ(sectionNames.back(), wantLast);
  }
}

TEST(IniDocumentWrite, ChangesOnlyTheTouchedLine) {
  struct Case {
    const char* name;
    const char* before;
    const char* section;
    std::string_view key;
    const char* value;
    const char* after;
  };
  // An existing key is rewritten in its own line, and a new key goes after the section's last key
  // or comment, before blank lines. An empty file gets CRLF breaks; any other file uses the line
  // break it already has. A value is cut at its first line break, so it cannot start a new section
  // or key.
  const Case cases[] = {
      {.name = "replace keeps spacing and line break",
       .before = "; c\r\n[S]\r\n a = 1 \r\nb=2\n",
       .section = "s",
       .key = "A",
       .value = "9",
       .after = "; c\r\n[S]\r\n a = 9\r\nb=2\n"},
      {.name = "append after last key, before blank lines",
       .before = "[S]\r\na=1\r\n\r\n[T]\r\n",
       .section = "S",
       .key = "b",
       .value = "2",
       .after = "[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\n"},
      {.name = "append after comment lines",
       .before = "[S]\na=1\n; end\n\n",
       .section = "S",
       .key = "b",
       .value = "2",
       .after = "[S]\na=1\n; end\nb=2\n\n"},
      {.name = "append into empty section",
       .before = "[S]\n[T]\n",
       .section = "S",
       .key = "b",
       .value = "2",
       .after = "[S]\nb=2\n[T]\n"},
      {.name = "new section at end",
       .before = "[S]\na=1\n",
       .section = "T",
       .key = "b",
       .value = "2",
       .after = "[S]\na=1\n[T]\nb=2\n"},
      {.name = "end without line break",
       .before = "[S]\na=1",
       .section = "S",
       .key = "b",
       .value = "2",
       .after = "[S]\na=1\nb=2\n"},
      {.name = "line breaks of a lone CR file",
       .before = "[S]\ra=1\r",
       .section = "T",
       .key = "b",
       .value = "2",
       .after = "[S]\ra=1\r[T]\rb=2\r"},
      {.name = "empty file",
       .before = "",
       .section = "Set",
       .key = "k",
       .value = "v",
       .after = "[Set]\r\nk=v\r\n"},
      {.name = "names and value trimmed",
       .before = "",
       .section = " Set ",
       .key = "\tk ",
       .value = "  v  ",
       .after = "[Set]\r\nk=v\r\n"},
      {.name = "key without =",
       .before = "[S]\nflag  \n",
       .section = "S",
       .key = "flag",
       .value = "1",
       .after = "[S]\nflag=1\n"},
      {.name = "first of duplicates",
       .before = "[S]\nk=1\nK=2\n[s]\nk=3\n",
       .section = "s",
       .key = "k",
       .value = "x",
       .after = "[S]\nk=x\nK=2\n[s]\nk=3\n"},
      {.name = "leading section keeps the mark in front",
       .before = "\xEF\xBB\xBF[S]\n",
       .section = "",
       .key = "lead",
       .value = "1",
       .after = "\xEF\xBB\xBFlead=1\n[S]\n"},
      {.name = "[] is not the leading section",
       .before = "x=1\n[]\ny=1\n",
       .section = "",
       .key = "z",
       .value = "1",
       .after = "x=1\nz=1\n[]\ny=1\n"},
      {.name = "value cut at line break",
       .before = "[S]\n",
       .section = "S",
       .key = "k",
       .value = "one\r\n[Evil]\r\nx=1",
       .after = "[S]\nk=one\n"},
      {.name = "key cut at NUL",
       .before = "[S]\n",
       .section = "S",
       .key = std::string_view("k\0x", 3),
       .value = "v",
       .after = "[S]\nk=v\n"},
  };
  // Each case parses its own document, so no write carries over into the next.
  for (const Case& c : cases) {
    IniDocument doc = IniDocument::Parse(c.before);
    doc.WriteString(c.section, c.key, c.value);
    EXPECT_EQ(doc.Serialize(), c.after) << c.name;
  }
}

// A deleted key is gone for every reader (duplicates too) and only its
// lines leave the file.
TEST(IniDocumentWrite, DeleteKeyRemovesOnlyItsLines) {
  struct Case {
    const char* name;
    const char* before;
    const char* key;
    bool deleted;
    const char* after;
  };
  // DeleteKey reports whether it removed anything. It takes every duplicate of the name, spaced or
  // in another case, and a valueless name too, but only inside the first section of that name.
  // Comments, other keys and line breaks stay.
  const Case cases[] = {
      {"one key, comments and line breaks kept", "; c\r\n[S]\r\na=1\r\n; note\r\nb=2\r\n", "A",
       true, "; c\r\n[S]\r\n; note\r\nb=2\r\n"},
      {"every duplicate", "[S]\na=1\nb=2\n A =3\n", "a", true, "[S]\nb=2\n"},
      {"a name without a value", "[S]\na\nb=2\n", "a", true, "[S]\nb=2\n"},
      {"only in the first section of the name", "[S]\na=1\n[T]\na=2\n[S]\na=3\n", "a", true,
       "[S]\n[T]\na=2\n[S]\na=3\n"},
      {"the last line without a break", "[S]\nb=2\na=1", "a", true, "[S]\nb=2\n"},
      {"no such key", "[S]\nb=2\n", "a", false, "[S]\nb=2\n"},
      {"no such section", "[T]\na=2\n", "a", false, "[T]\na=2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniDocument doc = IniDocument::Parse(c.before);
    EXPECT_EQ(doc.DeleteKey("s", c.key), c.deleted);
    EXPECT_EQ(doc.Serialize(), c.after);
    // Reading back proves that no later duplicate or later section of the same name surfaces after
    // the delete.
    if (c.deleted) EXPECT_EQ(doc.ReadString("S", c.key, "none"), "none");
  }
}

// A renamed key keeps its place, its value and the rest of its line: a
// list section's order is the show's order.
TEST(IniDocumentWrite, RenameKeyKeepsPlaceAndValue) {
  struct Case {
    const char* name;
    const char* before;
    bool renamed;
    const char* after;
  };
  // The old name and its spacing before "=" go, while "=" and the rest of the line stay ("a = 0"
  // becomes "b.jpg= 0"). Every duplicate in the first section of the name is renamed.
  const Case cases[] = {
      {"in place, value and break kept", "[S]\r\nx=1\r\na = 0\r\ny=1\r\n", true,
       "[S]\r\nx=1\r\nb.jpg= 0\r\ny=1\r\n"},
      {"every duplicate", "[S]\nA=1\nz=2\na=0\n", true, "[S]\nb.jpg=1\nz=2\nb.jpg=0\n"},
      {"a name without a value", "[S]\na\n", true, "[S]\nb.jpg\n"},
      {"only the first section of the name", "[S]\na=1\n[T]\na=2\n", true,
       "[S]\nb.jpg=1\n[T]\na=2\n"},
      {"no such key", "[S]\nb=2\n", false, "[S]\nb=2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniDocument doc = IniDocument::Parse(c.before);
    EXPECT_EQ(doc.RenameKey("s", "a", "b.jpg"), c.renamed);
    EXPECT_EQ(doc.Serialize(), c.after);
  }
}

TEST(IniDocumentWrite, ParseSerializeKeepsEveryByte) {
  using namespace std::string_literals;
  // The "s" literal keeps the embedded NUL. The text mixes a byte-order mark, CRLF, lone LF and CR
  // CR LF breaks, an empty header and a last line with no break, and all of it must come back byte
  // for byte.
  const std::string text =
      "\xEF\xBB\xBF; head\r\n\r\n[A]\n  x = \"1\" \r\n;c\r\r\n[]\nn\0v\n\r\nlast"s;
  EXPECT_EQ(IniDocument::Parse(text).Serialize(), text);
}

}  // namespace
}  // namespace orbel
