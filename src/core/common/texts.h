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
