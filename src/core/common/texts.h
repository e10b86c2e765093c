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

// Chart window interaction.
inline constexpr std::string_view kNeedsHighLowClose =
    "Oh my! This indicator needs data \n\rwith Hi-Lo-Close values.";
inline constexpr std::string_view kStepItems[6] = {
    "Move by = 1 bar.",   "Move by = 2 bars.",  "Move by = 5 bars.",
    "Move by = 10 bars.", "Move by = 20 bars.", "Move by = 50 bars.",
};
inline constexpr std::string_view kGoBackHint = "Go back - try mousewheel - (right click 4 menu)";
inline constexpr std::string_view kGoForwardHint =
    "Go forward - try mouse wheel - (right click 4 menu)";
// tickwise-cli render.
inline constexpr std::string_view kNoBarsToDraw = "The series has no bars to draw.";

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

namespace tickwise::texts {

// Chart navigation, chart groups, tiling and the indicator list for the next charts.
inline constexpr std::string_view kNoOscListSaved =
    "No Chart/Oscillator list has been saved.\r\nDraw chart with oscillators, then hit Save Osc "
    "button.";
// Followed by the name of the missing file.
inline constexpr std::string_view kCantFindFile = "Can't find file ...\n\r";
inline constexpr std::string_view kSelectChartFirst = "Please select a chart then retry";
inline constexpr std::string_view kIntervalWithGroupOpen =
    "Changing the interval is not\ravailable when a Chart Group is open.";
inline constexpr std::string_view kTooManyChartsToTile =
    "Wendo. thinks it's impractical\n\rto tile 10 or more charts!";
inline constexpr std::string_view kLoadGroupTitle = "Load a Chart Group";
inline constexpr std::string_view kSaveGroupTitle = "Save Charts as Group";
inline constexpr std::string_view kGroupFilter = "Group (*.grp)|*.grp";
// Image export. Each message is followed by the file name.
inline constexpr std::string_view kSaveImageTitle = "Save Chart as Bitmap or GIF Image File";
inline constexpr std::string_view kImageFilter =
    "Gif87a Image (*.gif)|*.gif|Bitmap Image (*.bmp)|*.bmp";
inline constexpr std::string_view kImageSaved = "Chart image saved as ...\n\r";
inline constexpr std::string_view kCantMakeImage = "Can't make image of ...\n\r";

// Saving the indicator list or a chart group failed; followed by the reason.
inline constexpr std::string_view kIndicatorListNotSaved =
    "The indicator list could not be saved.\r\n";
inline constexpr std::string_view kGroupNotSaved = "The chart group could not be saved.\r\n";
// A chart group file with parts that cannot be used: followed by the file name, then one line per
// part, each "Chart N: " + one of the reasons below ("%1" and "%2" stand for the values found).
inline constexpr std::string_view kGroupFileDamaged =
    "Parts of this chart group file cannot be used and are left out:\r\n";
inline constexpr std::string_view kGroupChart = "Chart ";
inline constexpr std::string_view kGroupNotAGroupFile = "this is not a chart group file";
inline constexpr std::string_view kGroupUnreadable =
    "cannot be read (the file ends early or holds a damaged value); it and the rest of the file "
    "are left out";
inline constexpr std::string_view kGroupTooManyItems =
    "the indicator count %1 is more than the file holds; it and the rest of the file are left out";
inline constexpr std::string_view kGroupBadSource =
    "the source type %1 is unknown; the chart is left out";
inline constexpr std::string_view kGroupBadInterval =
    "the interval %1 is unknown; the chart is drawn daily";
inline constexpr std::string_view kGroupBadChartType =
    "the chart type %1 is unknown; the chart is drawn as a line";
inline constexpr std::string_view kGroupBadZoom =
    "the zoom level %1 is not 1, 2 or 3; level 1 is used";
inline constexpr std::string_view kGroupBadSize =
    "the window size %1 is not a size; the chart is placed below the main window";
inline constexpr std::string_view kGroupBadKind =
    "indicator %1 has the kind %2, not 0 to 30; it is left out";
inline constexpr std::string_view kGroupBadPane =
    "indicator %1 has the pane %2, not 0 to 8; it is left out";
inline constexpr std::string_view kGroupBadPriceItem =
    "the first item is not the price record; the price record takes its usual pane";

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

namespace tickwise::texts {

// Opening inputs. Each follows the quoted path.
inline constexpr std::string_view kIsAFolder = " is a folder, not a file";
inline constexpr std::string_view kNotARegularFile =
    " is not a regular file but a FIFO, a device or a socket";
inline constexpr std::string_view kFileTooLarge = " is too large to be read (more than ";
inline constexpr std::string_view kBytesEnd = " bytes)";
inline constexpr std::string_view kIsASymbolicLink =
    " is a symbolic link; the program does not write through it";
inline constexpr std::string_view kCannotCreate = "Cannot create ";
inline constexpr std::string_view kWriteError = "Cannot write ";

// Text lines. "Line " + number + kLineTooLong + limit + kBytesEnd.
inline constexpr std::string_view kLine = "Line ";
inline constexpr std::string_view kLineTooLong = " is too long (more than ";
// "'" + text + "'" + kNotAFloat: a number that is not one, or too large for a single.
inline constexpr std::string_view kNotAFloat = " is not a valid floating point value";
inline constexpr std::string_view kNotADate = " is not a valid date";
// "Line " + number + " has " + n + kNumbersAfterDate + needed + kAreNeeded.
inline constexpr std::string_view kHas = " has ";
inline constexpr std::string_view kNumbersAfterDate = " numbers after the date; ";
inline constexpr std::string_view kAreNeeded = " are needed.";

}  // namespace tickwise::texts

namespace tickwise::texts {

// Data files. Each is followed by the quoted path (and the system's reason, where there is one).
inline constexpr std::string_view kReadBeyondEnd = "Read beyond end of file ";
inline constexpr std::string_view kCannotSeekDataFile = "Cannot seek in data file ";
inline constexpr std::string_view kCannotWriteDataFile = "Cannot write data file ";
inline constexpr std::string_view kDataFileNotOpen = "Data file is not open: ";
// The TC2005 server's arrays are shorter than the days it reports.
inline constexpr std::string_view kTcTooFewValues = "The server delivered too few values";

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

// The image save dialog's filters: GIF87a and BMP, then PNG and SVG.
inline constexpr std::string_view kImageExportFilter =
    "Gif87a Image (*.gif)|*.gif|Bitmap Image (*.bmp)|*.bmp|PNG Image (*.png)|*.png|"
    "SVG Image (*.svg)|*.svg";
// Window menu: the chart look of new renders (checked: modern, else classic).
inline constexpr std::string_view kItemModernLook = "&Modern Look";
// Printing failed (the printer or the PDF file could not be written); followed by the title.
inline constexpr std::string_view kCantPrintChart = "The chart could not be printed: ";
// The clipboard took nothing.
inline constexpr std::string_view kCantCopyChart = "The chart could not be put on the clipboard.";

}  // namespace tickwise::texts
