// File names are matched without regard to case, as on the program's first platform, while every
// path keeps the spelling of the file system (an upper-cased path names nothing on Linux).
#pragma once

#include <string>
#include <string_view>

namespace tickwise {

// ASCII letters compared without regard to case; every other byte exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// A mask with "*" (any run) and "?" (one byte), matched without regard to case ("~*.tmp").
bool MatchesMask(std::string_view name, std::string_view mask);
// `name` inside `dir`: the exact name when it exists, else the one entry whose name matches it
// without regard to case, else the exact name (which does not exist). Several entries that match
// only without regard to case and none exactly: the first in sorted order, so the choice is stable.
std::string ResolveInFolder(const std::string& dir, const std::string& name);
// True when a file of that name exists in `dir`, whatever the case of its letters.
bool ExistsInFolder(const std::string& dir, const std::string& name);

}  // namespace tickwise
