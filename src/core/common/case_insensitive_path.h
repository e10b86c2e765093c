// File names without regard to case. Data folders are usually copied from systems whose file
// names ignore case, so "MASTER", "master" and "Master" all name the master file. Paths keep the
// spelling of the file system: a name is resolved to the entry that really exists.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tickwise {

// ASCII case-insensitive comparison (file names of data folders are ASCII).
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// A mask with "*" (any run of characters) and "?" (one character), matched without regard to
// case: "*.ndx" matches "IBM.NDX", "~*.tmp" matches "~TEM004C.TMP".
bool MatchesMask(std::string_view name, std::string_view mask);

// The entry `name` of `folder`: the exact name when it exists, else the one entry whose name
// equals it without regard to case (the first in byte order when several do). Returns the full
// path with the real spelling, or nullopt when there is none.
std::optional<std::string> FindInFolder(const std::string& folder, std::string_view name);

// `name` inside `dir`: FindInFolder's path, else the exact name joined to `dir` (which does not
// exist, so that opening it reports the missing file by the name asked for).
std::string ResolveInFolder(const std::string& dir, const std::string& name);
// True when an entry of that name exists in `dir`, whatever the case of its letters.
bool ExistsInFolder(const std::string& dir, const std::string& name);

// `path` with its last component resolved by FindInFolder; the path unchanged when nothing
// matches (so that opening it reports the missing file by the name asked for).
std::string ResolveCaseInsensitive(const std::string& path);

// Names of the entries of `folder` matching `mask`, sorted by byte order; empty when the folder
// cannot be listed.
std::vector<std::string> ListMatching(const std::string& folder, std::string_view mask);

}  // namespace tickwise
