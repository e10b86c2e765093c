/*
 * Holds the state of the chart settings editor. That state is the settings names copied from the
 * shared index, the selected one, and a working list of per-kind records loaded from that name's
 * file. SelectSettings loads the file, pads missing kinds with factory records and copies record 0
 * into the chart page fields. Page views are computed from the current kind's record, and the
 * change handlers write back into it, converting the rows shown x100. Every save first copies the
 * chart page back into record 0, then writes the whole working list to a name's file.
 */
#include "core/settings/editor_model.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/common/case_insensitive_path.h"
#include "core/common/errors.h"
#include "core/common/texts.h"
#include "core/settings/editor_kind_facts.h"
#include "core/settings/settings_files.h"

namespace tickwise {
namespace {

// Kinds whose number-of-lines field counts their lines (one length per line).
bool CountsLines(int kind) {
  // For these kinds NumLines counts the lines, and Params[0..2] hold one length per line.
  return kind == 1 || kind == 2 || kind == 3 || kind == 9;
}

// Kind 10 edits its moving-average length in the number-of-lines field and Params[1..3] in the
// three rows.
constexpr int kStdDevBands = 10;
// Envelope row 0 is stored as typed; rows 1 and 2 are stored as fractions.
constexpr int kEnvelope = 4;   // rows 1 and 2: percentages shown x100
constexpr int kParabolic = 8;  // row 0: the acceleration increment shown x100

// For these kinds colour row 0 shows BandColor instead of LineColors[0].
bool ShowsBandColour(int kind) {
  return kind == kEnvelope || kind == kStdDevBands || kind == 11 || kind == 12;
}

bool TakesPriceField(int kind) {
  switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
    case 10:
    case 19:
    case 20:
    case 21:
      return true;
    default:
      return false;
  }
}

bool IsCountdown(int kind) {
  return kind == 5 || kind == 6;
}

// Which Params entry row `row` shows.
int ParamOfRow(int kind, int row) {
  // For kind 10, row 0 shows Params[1] and row 2 shows Params[3]; for every other kind row n shows
  // Params[n].
  return kind == kStdDevBands ? row + 1 : row;
}

// Lengths and multipliers: whole lengths up to three digits, two decimals for multipliers.
constexpr SpinRange kGeneralRow{0, 999, 1.0, 2};
constexpr SpinRange kEnvelopePercent{0, 100, 0.1, 2};
constexpr SpinRange kParabolicPercent{0, 100, 0.01, 3};
constexpr SpinRange kStdDevMultiple{0, 999, 0.1, 2};
constexpr SpinRange kLinesRange{1, 3, 1, 0};
constexpr SpinRange kAverageLengthRange{3, 100, 1, 0};

// Row 0 of every kind except the parabolic uses the general range, as do all rows of the other
// kinds.
SpinRange RowRange(int kind, int row) {
  if (kind == kEnvelope && row > 0) return kEnvelopePercent;
  if (kind == kParabolic && row == 0) return kParabolicPercent;
  if (kind == kStdDevBands && row > 0) return kStdDevMultiple;
  return kGeneralRow;
}

// A stored envelope fraction of 0.025 is shown as 2.5; a parabolic increment of 0.02 is shown as
// 2.
bool ShownX100(int kind, int row) {
  return (kind == kEnvelope && row > 0) || (kind == kParabolic && row == 0);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

SettingsEditorModel::SettingsEditorModel(std::string program_dir, TParamRecList& settings_list,
                                         IMessageSink& messages)
    : program_dir_(std::move(program_dir)), settings_list_(settings_list), messages_(messages) {
  // Current() already has records before Open runs, because the working list starts with the
  // factory settings.
  working_ = FactorySettings();
}

void SettingsEditorModel::Open(const std::string& chart_title) {
  names_.clear();
  for (const auto& entry : settings_list_.Items()) names_.push_back(entry.Name);
  int select = -1;
  // The first entry named kDefaultsName is the fallback. With none, -1 still maps to the defaults
  // file through SelectedName.
  for (std::size_t i = 0; i < names_.size() && select < 0; ++i)
    if (names_[i] == kDefaultsName) select = static_cast<int>(i);
  if (!chart_title.empty()) {
    // The chart's settings are found by its title with trailing blanks removed; so here.
    const std::string title = TrimTitle(chart_title);
    // An entry matching the chart's title overrides the defaults pick; the first match wins.
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == title) {
        select = static_cast<int>(i);
        break;
      }
    }
  }
  SelectSettings(select);
  // SelectSettings has re-applied the previous kind to the new records; Open then always starts at
  // kind 1.
  SelectKind(1);
  element_ = ChartElement::Background;
}

std::string SettingsEditorModel::SelectedName() const {
  // An out-of-range selection and an empty name both map to kDefaultsName, so every selection has
  // a file path to try.
  if (selected_ < 0 || selected_ >= static_cast<int>(names_.size())) return kDefaultsName;
  const std::string& name = names_[static_cast<std::size_t>(selected_)];
  return name.empty() ? std::string(kDefaultsName) : name;
}

std::optional<std::string> SettingsEditorModel::FilePathOf(const std::string& name) {
  if (name == kDefaultsName) return DefaultsFilePath(program_dir_);
  return SettingsFilePath(program_dir_, name);
}

void SettingsEditorModel::SelectSettings(int index) {
  selected_ = index >= 0 && index < static_cast<int>(names_.size()) ? index : -1;
  // The list is emptied before loading, so no record of the previous selection survives a failed
  // or partial load.
  working_ = TPlotRecList();
  const std::string name = SelectedName();
  const auto path = FilePathOf(name);
  // A name that gives no path leaves only the factory records added below.
  if (!path) {
    messages_.ShowMessage(std::string(texts::kEditorNameUnusable) + name);
  } else {
    try {
      working_.LoadFromFile(*path, messages_);
    } catch (const EInOutError&) {
      messages_.ShowMessage(std::string(texts::kSettingsFileDamaged) + *path);
    }
  }
  // Every control needs its record: kinds the file lacks start from their factory settings, and
  // a save writes all 31 records.
  for (int kind = static_cast<int>(working_.Count()); kind < kEditorRecordCount; ++kind)
    working_.Add(std::make_unique<TOscObj>(FactoryRecord(kind)));
  // LoadChartPage reads record 0, which the padding above guarantees exists.
  LoadChartPage();
  // Re-runs the line-length fill of SelectKind on the newly loaded record of the current kind.
  SelectKind(kind_);
}

void SettingsEditorModel::LoadChartPage() {
  const TOscObj& price = working_[0];
  chart_type_ = price.Style;
  // The page's third colour comes from ChartColors[3]; ApplyChartPage writes it to both 2 and 3.
  colours_ = {price.ChartColors[0], price.ChartColors[1], price.ChartColors[3]};
  element_ = ChartElement::Background;
}

void SettingsEditorModel::ApplyChartPage() {
  TOscObj& price = working_[0];
  price.SetStyle(static_cast<std::uint8_t>(chart_type_));
  price.ChartColors[0] = colours_[0];
  price.ChartColors[1] = colours_[1];
  // The renderer reads the scale text from either field; both get the same colour.
  price.ChartColors[2] = colours_[2];
  price.ChartColors[3] = colours_[2];
}

std::vector<std::string> SettingsEditorModel::IndicatorListTexts() {
  std::vector<std::string> texts;
  for (int kind = 1; kind <= kEditorKindCount; ++kind) texts.push_back(KindFacts(kind).list_text);
  return texts;
}

void SettingsEditorModel::SelectKind(int kind) {
  // Out-of-range kinds are clamped, not refused: 0 becomes 1, and 40 becomes kEditorKindCount.
  kind_ = kind < 1 ? 1 : (kind > kEditorKindCount ? kEditorKindCount : kind);
  if (CountsLines(kind_)) {
    TOscObj& rec = Current();
    // Zero lengths for lines two and three are filled 30 apart from the line before: 14, 0, 0
    // becomes 14, 44, 74. This changes the record itself, so a later save writes the filled
    // values.
    if (rec.Params[1] == 0) rec.Params[1] = rec.Params[0] + 30;
    if (rec.Params[2] == 0) rec.Params[2] = rec.Params[1] + 30;
  }
}

IndicatorPageView SettingsEditorModel::IndicatorPage() const {
  const TOscObj& rec = Current();
  const EditorKindFacts facts = KindFacts(kind_);
  IndicatorPageView page;
  page.kind = kind_;

  // Kinds that neither count lines nor are kind 10 leave page.lines default-constructed.
  if (CountsLines(kind_)) {
    page.lines = {true, std::string(texts::kEditorNumberOfLines), 1, kLinesRange, rec.NumLines};
  } else if (kind_ == kStdDevBands) {
    page.lines = {true, std::string(texts::kEditorMovAvgLength), 3, kAverageLengthRange,
                  static_cast<int>(TruncLength(rec.Params[0]))};
  }

  for (int row = 0; row < 3; ++row) {
    ParamRowView& view = page.rows[static_cast<std::size_t>(row)];
    const int param = ParamOfRow(kind_, row);
    view.label = facts.param_labels[static_cast<std::size_t>(param)];
    // The parabolic kind shows row 0 only, even where the catalogue labels rows 1 and 2.
    view.visible = !view.label.empty() && !(kind_ == kParabolic && row > 0);
    view.range = RowRange(kind_, row);
    const double stored = rec.Params[static_cast<std::size_t>(param)];
    // The value is rounded to the row's decimals after scaling: a stored 0.0254 on envelope row 1
    // shows 2.54.
    view.value = RoundTo(ShownX100(kind_, row) ? stored * 100 : stored, view.range.decimals);
    view.enabled = view.visible;
    // For line-counting kinds, row 1 is enabled only with two or three lines, and row 2 only with
    // three.
    if (CountsLines(kind_) && row > 0)
      view.enabled = row == 1 ? rec.NumLines > 1 : rec.NumLines == 3;
  }

  for (int row = 0; row < 3; ++row) {
    ColourRowView& view = page.colours[static_cast<std::size_t>(row)];
    view.label = facts.colour_labels[static_cast<std::size_t>(row)];
    view.visible = !view.label.empty();
    view.colour = row == 0 && ShowsBandColour(kind_)
                      ? rec.BandColor
                      : rec.LineColors[static_cast<std::size_t>(row)];
  }

  page.price = {!IsCountdown(kind_), TakesPriceField(kind_), rec.PriceField};
  page.countdown = {IsCountdown(kind_), rec.Relaxed, rec.Recycle};
  return page;
}

void SettingsEditorModel::NumLinesChanged(std::optional<int> value) {
  if (!value) return;
  if (CountsLines(kind_)) {
    // Empty or out-of-range entries are ignored, and the record keeps its previous value.
    if (*value < kLinesRange.min || *value > kLinesRange.max) return;
    Current().SetNumLines(*value);
  } else if (kind_ == kStdDevBands) {
    if (*value < kAverageLengthRange.min || *value > kAverageLengthRange.max) return;
    // Kind 10 keeps its moving-average length in Params[0], which none of its rows shows.
    Current().Params[0] = static_cast<float>(*value);
  }
}

void SettingsEditorModel::ParamLeft(int tag, std::optional<double> value) {
  // Input that is empty, not finite, or for an unknown row is dropped.
  if (!value || !std::isfinite(*value) || tag < 0 || tag > 2) return;
  TOscObj& rec = Current();
  const auto t = static_cast<std::size_t>(tag);
  const double v = *value;
  if (kind_ == kEnvelope) {
    // Percent rows are divided back down: a typed 2.5 on row 1 stores 0.025.
    rec.Params[t] = static_cast<float>(tag == 0 ? v : v / 100);
  } else if (kind_ == kParabolic) {
    // Parabolic row 0 typed as 2 stores 0.02; any other row of this kind is forced to 0.
    rec.Params[t] = static_cast<float>(tag == 0 ? v / 100 : 0);
  } else if (kind_ == kStdDevBands) {
    // Kind 10 rows shift up one, to Params[1..3], as in ParamOfRow.
    rec.Params[t + 1] = static_cast<float>(v);
  } else {
    rec.Params[t] = static_cast<float>(v);
  }
}

void SettingsEditorModel::ColourLeft(int tag, std::int32_t colour) {
  TOscObj& rec = Current();
  // Row 0 sets both fields because, for band kinds, IndicatorPage shows BandColor in that row.
  if (tag == 0) {
    rec.LineColors[0] = colour;
    rec.BandColor = colour;
  } else if (tag == 1 || tag == 2) {
    rec.LineColors[static_cast<std::size_t>(tag)] = colour;
  }
}

void SettingsEditorModel::PriceFieldClicked(int tag) {
  if (tag < 0 || tag > 2 || !TakesPriceField(kind_)) return;
  Current().PriceField = static_cast<std::uint8_t>(tag);
}

void SettingsEditorModel::SetRelaxed(bool value) {
  if (IsCountdown(kind_)) Current().Relaxed = value;
}

void SettingsEditorModel::SetRecycle(bool value) {
  if (IsCountdown(kind_)) Current().Recycle = value;
}

void SettingsEditorModel::SetChartType(int type) {
  if (type >= 0 && type < kChartTypeCount) chart_type_ = type;
}

std::int32_t SettingsEditorModel::ElementColour(ChartElement element) const {
  // The element's enumerator value indexes colours_ directly, in the order LoadChartPage fills it.
  return colours_[static_cast<std::size_t>(element)];
}

void SettingsEditorModel::SetElementColour(std::int32_t colour) {
  colours_[static_cast<std::size_t>(element_)] = colour;
}

bool SettingsEditorModel::WriteWorkingList(const std::string& name) {
  const auto path = FilePathOf(name);
  if (!path) {
    messages_.ShowMessage(std::string(texts::kEditorNameUnusable) + name);
    return false;
  }
  try {
    SaveSettingsFile(working_, *path);
  } catch (const EInOutError& error) {
    messages_.ShowMessage(std::string(texts::kEditorSaveFailed) + error.what());
    return false;
  }
  return true;
}

bool SettingsEditorModel::Save() {
  // Without this copy, chart type and colour edits would not reach record 0 and would be lost from
  // the file.
  ApplyChartPage();
  return WriteWorkingList(SelectedName());
}

bool SettingsEditorModel::SaveForSymbol(const std::function<bool()>& assign) {
  ApplyChartPage();
  // The name to save under is taken from the last entry of the index, where a successful
  // assignment places it.
  if (!assign() || settings_list_.Empty()) return false;
  const std::string name = settings_list_[settings_list_.Count() - 1].Name;
  if (!WriteWorkingList(name)) return false;
  int index = -1;
  // A name new to the editor is appended and selected without reloading, so the working list stays
  // as edited.
  for (std::size_t i = 0; i < names_.size() && index < 0; ++i)
    if (names_[i] == name) index = static_cast<int>(i);
  if (index < 0) {
    names_.push_back(name);
    index = static_cast<int>(names_.size()) - 1;
  }
  selected_ = index;
  return true;
}

bool SettingsEditorModel::ResetDefaults() {
  bool written = true;
  try {
    // Replaced in one step: a failed write leaves the old Defaults.prm, never none.
    WriteFactorySettings(DefaultsFilePath(program_dir_));
  } catch (const EInOutError& error) {
    messages_.ShowMessage(std::string(texts::kEditorSaveFailed) + error.what());
    written = false;
  }
  // Without a Defaults entry the first entry is selected, or -1 when the list is empty.
  // SelectSettings then reloads that selection from its file.
  int defaults = names_.empty() ? -1 : 0;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == kDefaultsName) {
      defaults = static_cast<int>(i);
      break;
    }
  }
  SelectSettings(defaults);
  return written;
}

bool SettingsEditorModel::DeleteSelected() {
  if (selected_ < 0 || selected_ >= static_cast<int>(names_.size())) return false;
  const std::string name = names_[static_cast<std::size_t>(selected_)];
  // File names ignore case, so "defaults" names the shared file too.
  if (EqualsIgnoreCase(name, kDefaultsName)) {
    messages_.ShowMessage(texts::kEditorDontDeleteDefaults);
    return false;
  }
  // Only an existing file is removed; a name without a file is still dropped from both lists.
  if (const auto path = SettingsFilePath(program_dir_, name); path && FileExists(*path)) {
    std::error_code ec;
    // remove gives false when nothing was removed; both that and an error code are reported as a
    // failure.
    if (!std::filesystem::remove(*path, ec) || ec) {
      messages_.ShowMessage(std::string(texts::kEditorDeleteFailed) +
                            (ec ? ec.message() : std::string("unknown error")));
      return false;
    }
  }
  names_.erase(names_.begin() + selected_);
  if (const int entry = settings_list_.IndexOfName(name); entry >= 0)
    settings_list_.Delete(static_cast<std::size_t>(entry));
  // The selection moves to the first remaining entry, or to -1 (the defaults file) when none
  // remain.
  SelectSettings(names_.empty() ? -1 : 0);
  return true;
}

std::vector<PreviewBar> PreviewBars(int count) {
  // A fixed linear congruential sequence: the preview looks the same every time.
  std::uint32_t state = 20261212u;
  auto next = [&state](double lo, double hi) {
    // Unsigned 32-bit arithmetic wraps modulo 2^32, so the sequence depends only on the fixed
    // seed.
    state = state * 1664525u + 1013904223u;
    // The top 24 bits over 2^24 give a fraction in [0, 1), which is scaled into [lo, hi).
    return lo + (hi - lo) * static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
  };
  std::vector<PreviewBar> bars;
  double close = 70;
  // A count of zero or less returns no bars.
  for (int i = 0; i < count; ++i) {
    const double open = close;
    // Close stays within 50..90, high within 95 and low within 45, so every bar keeps low ≤
    // min(open, close) and max(open, close) ≤ high.
    close = std::fmin(90, std::fmax(50, open + next(-4, 4)));
    const double high = std::fmin(95, std::fmax(open, close) + next(0, 3));
    const double low = std::fmax(45, std::fmin(open, close) - next(0, 3));
    bars.push_back({high, low, open, close});
  }
  return bars;
}

}  // namespace tickwise
