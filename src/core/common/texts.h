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

// The settings editor "Chart and indicator settings editor".
inline constexpr std::string_view kEditorCaption = "Chart and indicator settings editor";
inline constexpr std::string_view kEditorSettingsFor = "Settings for symbol ...";
inline constexpr std::string_view kEditorSettingsListHint = "Hit Delete key to remove from list.";
inline constexpr std::string_view kEditorSave = "&Save";
inline constexpr std::string_view kEditorSaveHint = "Save any changes you made.";
inline constexpr std::string_view kEditorSaveAs = "Save &for Symbol ...";
inline constexpr std::string_view kEditorSaveAsHint =
    "Apply and Save settings for symbol selected";
inline constexpr std::string_view kEditorFactory = "&Factory Settings";
inline constexpr std::string_view kEditorFactoryHint = "Restore factory settings";
inline constexpr std::string_view kEditorDone = "&Done";
inline constexpr std::string_view kEditorDoneHint =
    "We're done. Hit Save if you wish to Save any changes.";
inline constexpr std::string_view kEditorTabChartType = "Chart Type";
inline constexpr std::string_view kEditorTabIndicator = "Indicator";
inline constexpr std::string_view kEditorTabColors = "Chart Colors";
inline constexpr std::string_view kEditorChartTypeGroup = " Price Chart Type ";
inline constexpr std::string_view kEditorChartTypes[] = {"Line", "HL Bar", "HLC Bar", "OHLC Bar",
                                                         "Candle"};
inline constexpr std::string_view kEditorSelectIndicator = "Select Indicator to edit ...";
inline constexpr std::string_view kEditorNumberOfLines = "Number of Lines:";
inline constexpr std::string_view kEditorMovAvgLength = "Mov Avg Length:";
inline constexpr std::string_view kEditorBandColor = "Band color:";
inline constexpr std::string_view kEditorUseHi = "Use Hi";
inline constexpr std::string_view kEditorUseLo = "Use Lo";
inline constexpr std::string_view kEditorUseCls = "Use Cls";
inline constexpr std::string_view kEditorRelaxed = "Use relaxed CD terminal count";
inline constexpr std::string_view kEditorRelaxedHint = "Relax condition for last Countdown bar";
inline constexpr std::string_view kEditorRecycle = "Always 'recycle' new setups.";
inline constexpr std::string_view kEditorRecycleHint =
    "Unchecked means continue Countdown thru to completion regardless of new setup in same "
    "direction as prior setup.";
inline constexpr std::string_view kEditorChartElementGroup = " Chart Element ";
inline constexpr std::string_view kEditorChartElements[] = {"Background", "Price Bars",
                                                            "Scale Text"};
inline constexpr std::string_view kEditorSetColorHint = "Set color";
inline constexpr std::string_view kEditorDontDeleteDefaults = "Don't delete this guy: Defaults";
// Followed by the reason; the file on disk keeps its old content.
inline constexpr std::string_view kEditorSaveFailed =
    "The settings could not be saved; the file keeps its previous content.\r\n";
// Followed by the reason; the entry stays in the list.
inline constexpr std::string_view kEditorDeleteFailed =
    "The settings file could not be deleted, so the entry stays.\r\n";
// A settings name that cannot be used as a file name; followed by the name.
inline constexpr std::string_view kEditorNameUnusable =
    "This name cannot be used as a settings file name: ";

// The settings assignment dialog "Assign chart oscillator settings".
inline constexpr std::string_view kAssignCaption = "Assign chart oscillator settings";
inline constexpr std::string_view kAssignNoSourceType = "No source type set yet";
// Labels of the source types 0..4.
inline constexpr std::string_view kAssignSourceTypes[] = {"Ascii", "MetaStock", "TC2000 v3x",
                                                          "Csi", "TC2000 Server"};
inline constexpr std::string_view kAssignPickFolder = "Pick source folder ...";
inline constexpr std::string_view kAssignNoChartList =
    "You need to select a chart list using the data dialog.";

}  // namespace tickwise::texts
