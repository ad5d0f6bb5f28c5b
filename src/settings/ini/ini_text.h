// Small text rules shared by the INI document: which characters are blanks,
// how names compare, and how a stored value is cleaned for reading.
#pragma once

#include <string>
#include <string_view>

namespace orbel::ini_text {

// Spaces and tabs (and the other ASCII white-space controls) around names and
// values are not part of them.
std::string_view TrimBlanks(std::string_view s);
std::string_view TrimLeadingBlanks(std::string_view s);

// Section and key names match without regard to letter case, in the
// Windows ANSI code page (1252): A-Z and the accented capitals fold to their
// small forms.
bool NamesEqual(std::string_view a, std::string_view b);

// A value as a read returns it: blanks around it removed, then one pair of
// matching enclosing quotes (" or ') removed, then cut to 2,047 characters.
std::string CleanValue(std::string_view raw);

}  // namespace orbel::ini_text
