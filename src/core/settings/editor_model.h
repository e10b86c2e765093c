// The settings editor's working model: the settings file being edited (a working list of 31
// records, position = kind), the chart type and three chart colours of its price record, and the
// rules by which the indicator page shows and stores the record of the selected kind. The dialog
// only maps its controls to this model; nothing reaches the disk until a save.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/common/message_sink.h"
#include "core/indicators/plot_rec_list.h"
#include "core/settings/param_rec.h"
#include "core/settings/spin_value.h"

namespace tickwise {

inline constexpr int kEditorRecordCount = kIndicatorKindCount + 1;
inline constexpr int kChartTypeCount = 5;  // Line, HL Bar, HLC Bar, OHLC Bar, Candle

// The number-of-lines field: the number of lines of kinds 1, 2, 3 and 9, the moving-average
// length of kind 10, hidden for every other kind.
struct LinesFieldView {
  bool visible = false;
  std::string label;
  int max_chars = 0;
  SpinRange range;
  int value = 0;
};

// One parameter row (label and decimal spin field).
struct ParamRowView {
  bool visible = false;
  bool enabled = false;
  std::string label;
  SpinRange range;
  double value = 0;  // as shown (x100 for the percentages of kinds 4 and 8)
};

struct ColourRowView {
  bool visible = false;
  std::string label;
  std::int32_t colour = 0;  // 0x00BBGGRR
};

// The three price-field buttons (0 High, 1 Low, 2 Close) and the two countdown check boxes; the
// countdown kinds show the check boxes in place of the buttons.
struct PriceFieldView {
  bool visible = true;
  bool enabled = false;
  std::uint8_t checked = 2;
};
struct CountdownView {
  bool visible = false;
  bool relaxed = false;
  bool recycle = false;
};

struct IndicatorPageView {
  int kind = 1;
  LinesFieldView lines;
  std::array<ParamRowView, 3> rows;
  std::array<ColourRowView, 3> colours;
  PriceFieldView price;
  CountdownView countdown;
};

enum class ChartElement { Background = 0, PriceBars = 1, ScaleText = 2 };

class SettingsEditorModel {
 public:
  // `settings_list` is the program's settings index; the model changes it when an entry is
  // deleted (and the assignment dialog when one is added). Files are named in `program_dir`.
  SettingsEditorModel(std::string program_dir, TParamRecList& settings_list,
                      IMessageSink& messages);

  // Opening: lists the index names, selects "Defaults" or the entry named like the current
  // chart's title (`chart_title` empty when there is none), loads it and selects kind 1.
  void Open(const std::string& chart_title);

  // The settings list (index names in index order, plus names added by Save for Symbol).
  const std::vector<std::string>& SettingsNames() const { return names_; }
  int SelectedSettings() const { return selected_; }
  // The selected name, "Defaults" when none or an empty one is selected.
  std::string SelectedName() const;
  // Loads the settings file of item `index` into a new working list; the edits are discarded.
  void SelectSettings(int index);

  // The editor's indicator list: the texts of kinds 1..30 (item index + 1 = kind).
  static std::vector<std::string> IndicatorListTexts();
  int SelectedKind() const { return kind_; }
  // Shows the record of `kind` (1..30). For kinds 1, 2, 3 and 9 a zero second or third length
  // becomes the previous length + 30 in the working record.
  void SelectKind(int kind);
  IndicatorPageView IndicatorPage() const;

  // The number-of-lines field changed (nullopt: the field is empty, nothing is stored).
  void NumLinesChanged(std::optional<int> value);
  // A parameter field (tag 0..2) was left with `value` as shown; nullopt or a value that is no
  // number changes nothing.
  void ParamLeft(int tag, std::optional<double> value);
  // A colour button (tag 0..2) took `colour`: tag 0 sets both the first line colour and the band
  // colour.
  void ColourLeft(int tag, std::int32_t colour);
  // A price-field button (tag 0 High, 1 Low, 2 Close) was switched on.
  void PriceFieldClicked(int tag);
  void SetRelaxed(bool value);
  void SetRecycle(bool value);

  // The chart page: chart type and the three working colours; they reach record 0 on a save.
  int ChartType() const { return chart_type_; }
  void SetChartType(int type);
  ChartElement SelectedElement() const { return element_; }
  void SelectElement(ChartElement element) { element_ = element; }
  std::int32_t ElementColour(ChartElement element) const;
  // Sets the colour of the selected element.
  void SetElementColour(std::int32_t colour);

  // "&Save": writes the working list to the selected name's file. False (and a message) when it
  // cannot be written; the file then keeps its old content.
  bool Save();
  // "Save &for Symbol ...": `assign` runs the assignment dialog, which appends the chosen entry
  // at the end of the index and answers true on OK. The working list is then written to that
  // entry's file and its name selected. False when cancelled or not written.
  bool SaveForSymbol(const std::function<bool()>& assign);
  // "&Factory Settings": replaces Defaults.prm with the factory settings of every kind (other
  // settings files stay), then shows Defaults. False (and a message) when it cannot be written.
  bool ResetDefaults();
  // The Delete key in the settings list: deletes the selected name's file and the first index
  // entry of that name, then shows item 0. "Defaults" is refused with a message.
  bool DeleteSelected();

  const TPlotRecList& WorkingList() const { return working_; }
  const TOscObj& Record(int kind) const { return working_[static_cast<std::size_t>(kind)]; }

 private:
  TOscObj& Current() { return working_[static_cast<std::size_t>(kind_)]; }
  const TOscObj& Current() const { return working_[static_cast<std::size_t>(kind_)]; }
  void LoadChartPage();
  void ApplyChartPage();
  bool WriteWorkingList(const std::string& name);
  std::optional<std::string> FilePathOf(const std::string& name);

  std::string program_dir_;
  TParamRecList& settings_list_;
  IMessageSink& messages_;
  std::vector<std::string> names_;
  int selected_ = -1;
  TPlotRecList working_;
  int kind_ = 1;
  int chart_type_ = 3;
  std::array<std::int32_t, 3> colours_{};  // background, price bars, scale text
  ChartElement element_ = ChartElement::Background;
};

// The sample chart of the colours page: bars with high, low, open and close inside 45..95, the
// same every time, and the scale numbers 45 to 95 in steps of 10.
struct PreviewBar {
  double high, low, open, close;
};
std::vector<PreviewBar> PreviewBars(int count);
inline constexpr std::array<int, 6> kPreviewScale = {45, 55, 65, 75, 85, 95};

}  // namespace tickwise
