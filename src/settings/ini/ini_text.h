// Small text rules shared by the INI document: which characters are blanks,
// how names compare, and how a stored value is cleaned for reading.
#pragma once

#include <string>
#include <string_view>

namespace orbel::ini_text {

// Spaces, tabs and the other ASCII white-space controls around names and
// values are not part of them.
std::string_view TrimBlanks(std::string_view s);
std::string_view TrimLeadingBlanks(std::string_view s);
std::string_view TrimTrailingBlanks(std::string_view s);

// Section and key names match without regard to the case of the ASCII
// letters A-Z; other bytes match only themselves, so the result does not
// depend on a code page.
bool NamesEqual(std::string_view a, std::string_view b);

// A stored value as a read returns it: blanks around it removed, taken up to
// a NUL, one pair of matching enclosing quotes (" or ') removed, cut to
// 2,047 characters.
std::string CleanValue(std::string_view raw);

// A caller's default as a read returns it: trailing spaces removed (a first
// character always stays), one pair of enclosing quotes removed, cut to
// 2,047 characters.
std::string CleanDefault(std::string_view def);

}  // namespace orbel::ini_text
