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

namespace tickwise::texts {

// The data pick dialog.
inline constexpr std::string_view kDataPickCaption = "Pick symbol or file to chart";
// The source types in the order of their numbers.
inline constexpr std::string_view kSourceTypeNames[] = {"Ascii", "MetaStock", "TC2000 v3x", "Csi",
                                                        "TC2005 Server"};
inline constexpr std::string_view kPickFileCaption = "Pick file to chart";
inline constexpr std::string_view kPickSymbolCaption = "Pick symbol to chart";
inline constexpr std::string_view kPickChartListCaption = "Pick a chart list and symbol to chart";
inline constexpr std::string_view kPickSymbolOrFileLabel = "Pick symbol/file to chart ...";
inline constexpr std::string_view kPickFileLabel = "Pick file to chart ...";
inline constexpr std::string_view kPickSymbolLabel = "Pick symbol to chart ...";
inline constexpr std::string_view kChartListsLabel = "Chart lists ...";
inline constexpr std::string_view kFavoritesCaption = "Favorite Symbol/File List";
inline constexpr std::string_view kUseFavList = "Draw charts of these symbols/files";
inline constexpr std::string_view kIntervalNames[] = {"Daily", "Weekly", "Monthly"};
inline constexpr std::string_view kChartOptionNames[] = {
    "Price chart only", "Price chart + saved oscillators", "Relative strength chart"};
inline constexpr std::string_view kRelStrengthCaption = " Set Rel Strength Symbols/Files  ";
inline constexpr std::string_view kFile1 = "File 1";
inline constexpr std::string_view kFile2 = "File 2";
// Follows the name of a favourite that is dropped a second time.
inline constexpr std::string_view kAlreadyInList = " is already in the list.";
// Captions of the controls the original form leaves unnamed.
inline constexpr std::string_view kSortOrderCaption = "Sort order";
inline constexpr std::string_view kIntervalCaption = "Interval";
inline constexpr std::string_view kChartOptionCaption = "Chart option";
inline constexpr std::string_view kSourceTypeCaption = "Source type";
inline constexpr std::string_view kFolderCaption = "Folder";
// A symbol-list file that cannot be read: followed by the file's path, then the reason. The
// readable entries are used and the damaged bytes are kept beside the file.
inline constexpr std::string_view kSymbolListDamaged =
    "This symbol list could not be read completely; a copy is kept with the ending "
    "\".damaged\":\r\n";
// A symbol-list file that cannot be written: followed by the reason.
inline constexpr std::string_view kSymbolListNotSaved = "The favourites could not be saved.\r\n";
// The document title of a printed chart: followed by the chart's title.
inline constexpr std::string_view kPrintDocumentTitle = "Chart of ";

}  // namespace tickwise::texts
