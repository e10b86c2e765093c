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

// The desktop program.
inline constexpr std::string_view kProgramTitle = "Tickwise v5.8";
inline constexpr std::string_view kProgramVersion = "5.8";
inline constexpr std::string_view kAlreadyRunning =
    "A Reminder ... an instance of Tickwise5 is already running!";
inline constexpr std::string_view kSelectChartRetry = "Please select a chart then retry";
// Followed by the folder.
inline constexpr std::string_view kCannotCreateGroupsFolder =
    "The folder for chart groups cannot be created: ";
// Followed by the file name.
inline constexpr std::string_view kGroupsNotYet = "Chart groups cannot be loaded yet: ";
inline constexpr std::string_view kHelpMissing =
    "The help pages cannot be found; they are installed with the program.";

// Menus, in their order, and their items.
inline constexpr std::string_view kMenuChart = "&Chart";
inline constexpr std::string_view kMenuGroups = "Chart &Groups";
inline constexpr std::string_view kMenuWindow = "&Window";
inline constexpr std::string_view kMenuInterval = "&Interval";
inline constexpr std::string_view kMenuHelp = "&Help";
inline constexpr std::string_view kItemOpen = "&Open File or Symbol to Chart ...";
inline constexpr std::string_view kItemNext = "Fetch Next File or Symbol to Chart";
inline constexpr std::string_view kItemPrevious = "Fetch Previous File or Symbol to Chart";
inline constexpr std::string_view kItemEditor = "&Edit Chart + Indicator Settings ...";
inline constexpr std::string_view kItemPutIndicators = "Put &Indicators on Next Chart";
inline constexpr std::string_view kItemSaveImage = "&Save the Chart Image as Bitmap or Gif ...";
inline constexpr std::string_view kItemPrint = "&Print the Chart ...";
inline constexpr std::string_view kItemExit = "E&xit";
inline constexpr std::string_view kItemLoadGroup = "&Load a Group of Charts  ...";
inline constexpr std::string_view kItemSaveGroup = "&Save Open Charts as a Group ...";
inline constexpr std::string_view kItemVertTile = "&Vert Tile Charts";
inline constexpr std::string_view kItemHorzTile = "&Horz Tile Charts";
inline constexpr std::string_view kItemCloseAll = "&Close All Charts";
inline constexpr std::string_view kItemDaily = "Daily";
inline constexpr std::string_view kItemWeekly = "Weekly";
inline constexpr std::string_view kItemMonthly = "Monthly";
inline constexpr std::string_view kItemHelpContents = "Help &Contents";
inline constexpr std::string_view kItemAbout = "&About this Program ...";

// Button hints, in the order of the button bar.
inline constexpr std::string_view kHintSelectCharts = "Select charts";
inline constexpr std::string_view kHintPrevious = "Previous chart (clickme or hit Shift + Spacebar)";
inline constexpr std::string_view kHintNext = "Next chart (click me or hit Spacebar)";
inline constexpr std::string_view kHintEditor = "Chart & indicator editor";
inline constexpr std::string_view kHintCopy = "Copy chart to clipboard";
inline constexpr std::string_view kHintPrint = "Print selected chart";
inline constexpr std::string_view kHintHelp = "Help";
inline constexpr std::string_view kHintIndicatorList = "Drag then drop indicator on chart";
inline constexpr std::string_view kHintPutIndicators = "Put indicators on next chart(s)";
inline constexpr std::string_view kHintRemoveIndicators = "Remove indicators from chart";
inline constexpr std::string_view kHintReadValues = "Read values";
inline constexpr std::string_view kHintExpand = "Expand chart";
inline constexpr std::string_view kHintCompress = "Compress chart";
inline constexpr std::string_view kHintLine = "Line";
inline constexpr std::string_view kHintChannelLine = "Channel line";
inline constexpr std::string_view kHintPitchfork = "Andrews pitchfork";
inline constexpr std::string_view kHintFibonacci = "0.382/0.50/0.618 .Fibonacci retracements";

// The chart window's scroll arrows.
inline constexpr std::string_view kHintScrollBack = "Go back - try mousewheel - (right click 4 menu)";
inline constexpr std::string_view kHintScrollForward =
    "Go forward - try mouse wheel - (right click 4 menu)";

// Help and about.
inline constexpr std::string_view kHelpWindowTitle = "Tickwise Help";
inline constexpr std::string_view kAboutTitle = "About Tickwise";
inline constexpr std::string_view kAboutText =
    "Tickwise v5.8\n\nCharting and technical analysis of end-of-day market data.";

// Followed by the path of the file.
inline constexpr std::string_view kSettingsNotKept =
    "The window place and the folders could not be kept for the next start in ";
// The help window's buttons.
inline constexpr std::string_view kHelpBack = "Back";
inline constexpr std::string_view kHelpForward = "Forward";
inline constexpr std::string_view kHelpContents = "Contents";
// Names of the main window's own keys (not shown in a menu).
inline constexpr std::string_view kKeyDuplicateShort = "New 508 x 327 chart of the list entry";
inline constexpr std::string_view kKeyDuplicateTall = "New 508 x 529 chart of the list entry";
inline constexpr std::string_view kButtonBarName = "Buttons";
// Followed by the option; the command line's own messages.
inline constexpr std::string_view kUnknownOption = "tickwise: unknown option (see tickwise --help): ";
inline constexpr std::string_view kVersionLine = "tickwise 5.8";

// tickwise --help.
inline constexpr std::string_view kCommandLineHelp =
    "Usage: tickwise [FILE...]\n"
    "\n"
    "Tickwise charts end-of-day market data: line, bar and candle charts with 30 indicators.\n"
    "\n"
    "Each FILE is an ASCII price file and opens as a chart, as if it had been picked with\n"
    "Chart > Open File or Symbol to Chart. A chart group file (FILE.grp) will load its group of\n"
    "charts once chart groups are part of the program.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this text and exit\n"
    "  -v, --version  show the version and exit\n"
    "\n"
    "The program keeps its own files in $TICKWISE_HOME, else $XDG_DATA_HOME/tickwise, and its\n"
    "window places and folders in $XDG_CONFIG_HOME/Tickwise/Tickwise58.conf.\n";

}  // namespace tickwise::texts
