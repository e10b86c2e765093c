// Every text the program shows to the user, with its exact characters (line breaks included).
// Keep them here so that tests can hold each one against its exact wording.
#pragma once

#include <string_view>

namespace tickwise::texts {

inline constexpr std::string_view kSortError = "Dang ... we have a error sorting the data file.";
// Followed by the file name part of the first source, a blank and that of the second.
inline constexpr std::string_view kCantDigest = "Dang! Can't digest data in file(s) ... \r\n";
inline constexpr std::string_view kPriceReadError =
    "Dang ... we have an error reading the price data.";
inline constexpr std::string_view kDefaultsMissing =
    "The file named Defaults.prm is missing.\r\nUse the Chart Editor to restore Factory "
    "settings, \r\nthen retry.";

// Errors of the binary readers (MetaStock, CSI, TC2000 v3). Each is followed (or preceded, for
// the quoted ones) by the file name or the text that caused it.
inline constexpr std::string_view kFileNotFound = "File not found: ";
inline constexpr std::string_view kNotAReadableFile = " is not a file that can be read";
inline constexpr std::string_view kCannotOpen = "Cannot open ";
inline constexpr std::string_view kReadError = "Read error in ";
inline constexpr std::string_view kNotADataFileName =
    " is not a data file name of the form F + number";
inline constexpr std::string_view kNotAnInteger = " is not a valid integer value";
inline constexpr std::string_view kInvalidDate = "Invalid argument to date encode";

}  // namespace tickwise::texts
