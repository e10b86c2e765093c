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

// Indicators.
inline constexpr std::string_view kOscTooLarge = "Oscillator value too large for data.";
inline constexpr std::string_view kTroubleReadingOsc = "Trouble reading saved oscillator settings.";
inline constexpr std::string_view kFloatDivideByZero = "Floating point division by zero";
inline constexpr std::string_view kFloatInvalid = "Invalid floating point operation";
inline constexpr std::string_view kFloatOverflow = "Floating point overflow";
inline constexpr std::string_view kMemoryAllocationProblem = "Memory Allocation Problem";

}  // namespace tickwise::texts

namespace tickwise::texts {

// The TC2005 server connection. The connected text is followed by major + "." + minor.
inline constexpr std::string_view kTcConnected = "Connected to TC2005 v";
inline constexpr std::string_view kTcUnableToConnect = "Unable to connect to TC2005 server.";
inline constexpr std::string_view kTcDisconnected = "Disconnected from TC2005 Server.";
inline constexpr std::string_view kTcDisconnectError = "Error disconnecting from TC2005 Server.";
inline constexpr std::string_view kTcCantConnect = "Can't connect to TC2005 Server.";
// Item 0 of the server's chart-list and sort lists.
inline constexpr std::string_view kTcNone = "None";
inline constexpr std::string_view kTcNoSymbolsAvailable = "No symbols available ...";
inline constexpr std::string_view kTcNoSymbolsForList = "No symbols for list ...";
// Texts of the server's chart-list types 0..8.
inline constexpr std::string_view kTcChartListTypes[] = {
    "Global list",
    "Chart scan",
    "Hard drive charts",
    "Charts with notes",
    "Media general sub",
    "Media general mMain",
    "Worden industry group",
    "Manually created chart list",
    "Worden maintained list",
};

// Settings index and chart building.
// Followed by the reason; the damaged file is kept as "PrmsList.Lst.damaged".
inline constexpr std::string_view kSettingsIndexDamaged =
    "The settings index PrmsList.Lst could not be read; a copy is kept as "
    "PrmsList.Lst.damaged.\r\n";
// Followed by the path of the settings file.
inline constexpr std::string_view kSettingsFileDamaged = "This settings file cannot be read: ";
// Chart drawing.
inline constexpr std::string_view kMemoryProblem = "Memory Problem.";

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

// The program's own files and folder: the safe replacement, the settings index, running copies.
namespace tickwise::texts {

// "Cannot write the file \"" + path + "\": " + the reason.
inline constexpr std::string_view kCannotWriteFile = "Cannot write the file \"";
inline constexpr std::string_view kNotARegularFileReason =
    "it is not a regular file (a folder, a device, a FIFO or a socket) and was left as it is";
inline constexpr std::string_view kTooManyLinksReason = "too many symbolic links";
// Followed by the reason. The index on disk stays as it is: closing the program keeps it.
inline constexpr std::string_view kSettingsIndexUnreadable =
    "The settings index PrmsList.Lst could not be read; it is left as it is and will not be "
    "overwritten when the program closes.\r\n";
// After a quoted path.
inline constexpr std::string_view kIsNotARegularFile = " is not a regular file";
// Followed by the path of Defaults.prm.
inline constexpr std::string_view kDefaultsNotARegularFile =
    "Defaults.prm is not a regular file and was left as it is: ";
// Followed by the program folder.
inline constexpr std::string_view kNoPrivateTempNames =
    "Cannot take a place of its own for temporary data files in the folder ";
// Followed by the program folder: every name of this copy's range is in use.
inline constexpr std::string_view kNoFreeTempName =
    "No free name for a temporary data file is left in the folder ";

}  // namespace tickwise::texts
