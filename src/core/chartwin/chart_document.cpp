/*
 * Holds one open chart: the data file it owns, a window of prices read from that file at a bar
 * offset, and a plot list with the price record at index 0 and indicators after it. Window events
 * become ChartResponse values that tell the caller to repaint the overlay or render again. Events
 * that read positions use the layout and bitmap of the last RenderChart. OpenChart builds a
 * document in order: ReadChartSeries runs a reader, ConvertChartSeries swaps in weekly or monthly
 * bars, the document takes the data file over, and then the settings file, the price record and
 * one indicator per request are added.
 */
#include "core/chartwin/chart_document.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/chartwin/convert_interval.h"
#include "core/common/errors.h"
#include "core/common/texts.h"
#include "core/data/data_file.h"
#include "core/data/price_window.h"
#include "core/data/reader_factory.h"
#include "core/indicators/indicator_catalogue.h"
#include "core/indicators/indicator_factory.h"
#include "core/settings/settings_files.h"
#include "core/shell/app_state.h"

namespace tickwise {
namespace {

// Only the low seven bits of a request's kind count: 0x85 gives kind 5.
constexpr std::uint8_t kRequestKindMask = 0x7F;
// Panes from 4 up lie below the price pane; an indicator request placed there hides volume.
constexpr std::uint8_t kFirstLowerOscillatorPane = 4;
constexpr std::int32_t kMaxZoom = 3;

std::string FileNamePart(const std::string& name) {
  return std::filesystem::path(name).filename().string();
}

// The message is kCantDigest followed by both file names without their folders, so a missing
// second name leaves a trailing space.
void ShowCantDigest(IMessageSink& messages, const std::string& first_name,
                    const std::string& second_name) {
  messages.ShowMessage(std::string(texts::kCantDigest) + FileNamePart(first_name) + " " +
                       FileNamePart(second_name));
}

// The settings of `kind` from a settings list, by position; a list that is too short or holds
// another kind at that position gives the kind's factory settings instead.
void TakeSettings(TOscObj& target, const TPlotRecList& settings, int kind) {
  // The kind is used as an index: kind 5 takes position 5, but only if the record there has Kind
  // 5.
  const auto position = static_cast<std::size_t>(kind);
  if (position < settings.Count() && settings[position].Kind == kind) {
    target.CopyFrom(settings[position]);
  } else {
    ApplyFactoryDefaults(target, static_cast<IndicatorKind>(kind));
  }
}

}  // namespace

// A kind the catalogue does not know never needs high and low.
bool NeedsHighAndLow(int kind) {
  const IndicatorInfo* info = FindIndicatorInfo(kind);
  return info != nullptr && info->needs_high_low_to_open;
}

ChartDocument::ChartDocument(IMessageSink& messages) : messages_(messages) {}

// The document owns its data file, so destroying it, including when OpenChart gives up, deletes
// the file.
ChartDocument::~ChartDocument() {
  DeleteFileQuietly(data_file_);
}

void ChartDocument::SetDataFile(const std::string& path) {
  // The old file is deleted only when the path changes, so setting the same path again keeps it.
  if (!data_file_.empty() && data_file_ != path) DeleteFileQuietly(data_file_);
  data_file_ = path;
  bar_offset_ = 1;
  LoadPriceWindow();
}

// This overload fills the window from records already in memory, and the record count comes from
// their number rather than from the file.
void ChartDocument::SetDataFile(const std::string& path, std::span<const PriceRec> records) {
  if (!data_file_.empty() && data_file_ != path) DeleteFileQuietly(data_file_);
  data_file_ = path;
  bar_offset_ = 1;
  record_count_ = static_cast<std::int64_t>(records.size());
  FillPriceWindow(records, bar_offset_, prices_);
}

// A read error inside tickwise::LoadPriceWindow is left to that function; only a failure to open
// the file is caught here.
void ChartDocument::LoadPriceWindow() {
  try {
    DataFileReader file(data_file_);
    record_count_ = file.Count();
    tickwise::LoadPriceWindow(file, bar_offset_, prices_, messages_);
  } catch (const EInOutError&) {
    // The data file cannot be opened: an empty window, and the same message as a read error.
    record_count_ = 0;
    prices_[kMaxWindowBars].Date = 0;
    messages_.ShowMessage(texts::kPriceReadError);
  }
}

void ChartDocument::ShowFromOffset(std::int32_t bar_offset) {
  // Offsets below 1 become 1: both 0 and -3 show from offset 1.
  bar_offset_ = bar_offset < 1 ? 1 : bar_offset;
  LoadPriceWindow();
}

// Null while the plot list is empty; the accessors below then give Daily, style 0, pane 0, zoom 1
// and colour 0.
const TOscObj* ChartDocument::PriceRecordOrNull() const {
  return plot_list_.Count() > 0 ? &plot_list_[0] : nullptr;
}

Interval ChartDocument::ChartInterval() const {
  const TOscObj* price = PriceRecordOrNull();
  return price ? static_cast<Interval>(price->Interval) : Interval::Daily;
}
std::uint8_t ChartDocument::PriceChartType() const {
  const TOscObj* price = PriceRecordOrNull();
  return price ? price->Style : 0;
}
std::uint8_t ChartDocument::PricePane() const {
  const TOscObj* price = PriceRecordOrNull();
  return price ? price->Pane : 0;
}
std::int32_t ChartDocument::Zoom() const {
  const TOscObj* price = PriceRecordOrNull();
  return price ? price->Zoom : 1;
}
std::int32_t ChartDocument::BackgroundColor() const {
  const TOscObj* price = PriceRecordOrNull();
  return price ? price->ChartColors[0] : 0;
}

// Both setters do nothing on an empty plot list.
void ChartDocument::SetChartType(std::uint8_t chart_type) {
  if (plot_list_.Count() > 0) PriceRecord().SetStyle(chart_type);
}

void ChartDocument::SetZoom(std::int32_t zoom) {
  if (plot_list_.Count() > 0) PriceRecord().Zoom = zoom;
}

bool ChartDocument::RenderChart(const RenderTarget& target) {
  // The previous bitmap is released before drawing, so a failed render leaves none.
  bitmap_.reset();
  ChartRenderInput input;
  input.Printing = false;
  input.RefCanvas = target.canvas;
  input.ClientWidth = target.client_width;
  input.ClientHeight = target.client_height;
  input.Title = title_;
  input.Zoom = Zoom();
  input.PlotList = &plot_list_;
  input.Prices = &prices_;
  input.ScreenWidth = target.screen_width;
  input.ScreenHeight = target.screen_height;
  input.MakeBitmap = target.make_bitmap;
  input.Locale = target.locale;
  input.ErrorSink = &messages_;
  input.Look = target.look;
  if (target.canvas) {
    input.RefFontFace = target.canvas->Font().Face;
    input.RefFontPixels = target.canvas->Font().PixelHeight;
  }
  ChartRenderResult result = TBmpChartObj(std::move(input)).DrawChart();
  locale_ = target.locale;
  layout_ = result.Layout;
  // The right end of the horizontal cross-hair line and of the price area the tools get, 4 pixels
  // past the scale position.
  price_right_ = layout_.ScaleX + 4;
  // The window's bitmap is the renderer's own: it was made at the client size (the renderer's
  // minimum of 150 x 100 aside), so no copy is needed.
  bitmap_ = std::move(result.Bitmap);
  // Height of "Wg" in the chart window font, measured on the caller's canvas or else on the new
  // bitmap; the font is put back afterwards. With neither, the font's pixel height is used.
  IDrawSurface* measure = target.canvas ? target.canvas : bitmap_.get();
  int text_height = kChartWindowFont.PixelHeight;
  if (measure) {
    const FontSpec kept = measure->Font();
    measure->SetFont(kChartWindowFont);
    text_height = measure->MeasureText("Wg").Height;
    measure->SetFont(kept);
  }
  // The vertical cross-hair line stops one text line above the bottom of the client area.
  price_bottom_ = target.client_height - text_height;
  // The new bitmap has no figures and no cross-hair.
  tools_.Rendered();
  cross_hair_.reset();
  // False when the renderer made no bitmap.
  return bitmap_ != nullptr;
}

// --- Chart window events ---------------------------------------------------------------------

ChartResponse ChartDocument::Activate(std::int32_t default_scroll_step, ChartMode mode) {
  caption_ = title_;
  scroll_step_ = default_scroll_step;
  // Tracking starts already on in ReadValues mode, so a held move right after activation moves the
  // cross-hair.
  tracking_ = mode == ChartMode::ReadValues;
  tools_.Activated();
  return ChartResponse::Repaint();
}

ChartResponse ChartDocument::MoveTo(std::int32_t bar_offset) {
  // Moving to the current offset returns an empty response and does not read the file.
  if (bar_offset == bar_offset_) return {};
  bar_offset_ = bar_offset;
  LoadPriceWindow();
  return ChartResponse::Render();
}

ChartResponse ChartDocument::ScrollBack(bool to_oldest) {
  // ScrollBack gets the record count so the helper can bound how far back the window may go.
  return MoveTo(ScrollBackOffset(bar_offset_, scroll_step_, record_count_, to_oldest));
}

ChartResponse ChartDocument::ScrollForward(bool to_newest) {
  return MoveTo(ScrollForwardOffset(bar_offset_, scroll_step_, to_newest));
}

void ChartDocument::ChooseScrollStep(std::size_t item, std::int32_t& default_scroll_step) {
  // An index outside kScrollSteps is ignored; a valid one sets the document's step and the
  // caller's default alike.
  if (item >= kScrollSteps.size()) return;
  scroll_step_ = kScrollSteps[item];
  default_scroll_step = scroll_step_;
}

ChartResponse ChartDocument::Expand() {
  // Zoom runs from 1 to kMaxZoom: at 3 Expand does nothing, and at 1 Compress does nothing.
  if (plot_list_.Count() == 0 || Zoom() >= kMaxZoom) return {};
  SetZoom(Zoom() + 1);
  return ChartResponse::Render();
}

ChartResponse ChartDocument::Compress() {
  if (plot_list_.Count() == 0 || Zoom() < 2) return {};
  SetZoom(Zoom() - 1);
  return ChartResponse::Render();
}

ChartResponse ChartDocument::RemoveIndicators() {
  // The caption goes back to the title even when there is nothing to remove.
  caption_ = title_;
  if (plot_list_.Count() == 0) return {};
  // Deleting from the end down to index 1 keeps the price record; the Count() > 0 check keeps
  // Count() - 1 from wrapping, and with only the price record the loop never runs.
  for (std::size_t i = plot_list_.Count() - 1; i >= 1; --i) plot_list_.Delete(i);
  // With volume shown the price moves to pane 1, otherwise to pane 0.
  PriceRecord().SetPane(PriceRecord().ShowVolume ? 1 : 0);
  return ChartResponse::Render();
}

int ChartDocument::CountOscillators() const {
  int count = 0;
  // Index 0 is the price record, so counting starts at 1.
  for (std::size_t i = 1; i < plot_list_.Count(); ++i)
    if (IsOscillatorKind(plot_list_[i].Kind)) ++count;
  return count;
}

void ChartDocument::SortPlotListByKind() {
  // The list owns its records and offers no reordering: rebuild it from copies in kind order.
  std::vector<std::size_t> order(plot_list_.Count());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The stable sort keeps records of equal kind in their order; the price record has kind 0 and
  // added indicators have kind 1 or more, so it stays at index 0.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return plot_list_[a].Kind < plot_list_[b].Kind;
  });
  bool sorted = true;
  for (std::size_t i = 0; i < order.size(); ++i) sorted = sorted && order[i] == i;
  // An already sorted list is left alone, so no copies are made.
  if (sorted) return;
  TPlotRecList rebuilt;
  for (std::size_t i : order) {
    const TOscObj& old = plot_list_[i];
    std::unique_ptr<TOscObj> copy =
        old.Kind == 0 ? std::make_unique<TOscObj>() : CreateIndicator(old.Kind);
    static_cast<TOscObj&>(*copy) = old;  // every field: indicator classes add none
    rebuilt.Add(std::move(copy));
  }
  plot_list_ = std::move(rebuilt);
}

// Null when CreateIndicator makes nothing for the kind; otherwise the first record of that kind in
// the settings file wins, and a kind not found keeps its factory settings.
std::unique_ptr<TOscObj> ChartDocument::IndicatorFromSettingsFile(int kind) {
  auto indicator = CreateIndicator(static_cast<IndicatorKind>(kind));
  if (!indicator) return nullptr;
  TPlotRecList settings;
  try {
    settings.LoadFromFile(settings_file_, messages_);
  } catch (const std::exception&) {
    // What could be read stays; a kind the file does not hold keeps its factory settings.
  }
  for (std::size_t i = 0; i < settings.Count(); ++i) {
    if (settings[i].Kind == kind) {
      indicator->CopyFrom(settings[i]);
      break;
    }
  }
  return indicator;
}

ChartResponse ChartDocument::AddIndicator(int list_index, int /*x*/, int y, int client_height) {
  // List index 0 is kind 1, since kind 0 is the price record.
  const int kind = list_index + 1;
  if (format_ < dfHLC && DropNeedsHighLowClose(kind)) {
    messages_.ShowMessage(texts::kNeedsHighLowClose);
    return {};
  }
  if (plot_list_.Count() == 0) return {};
  // The pane is taken from the drop height before the index is checked; each early return leaves
  // the plot list unchanged.
  std::uint8_t pane = DropTargetPane(CountOscillators(), y, client_height);
  if (list_index < 0 || list_index >= kIndicatorKindCount) return {};
  auto indicator = IndicatorFromSettingsFile(kind);
  if (!indicator) return {};

  // Sorting before the Add makes the new indicator the last record, so the search below covers
  // only the older ones at 1 to added - 1.
  SortPlotListByKind();
  indicator->SetDataFormat(format_);
  indicator->Interval = static_cast<std::uint8_t>(ChartInterval());
  // A non-oscillator draws over the price, so both its pane and the pane used for the search below
  // become the price pane.
  if (!IsOscillatorKind(kind)) {
    indicator->SetPane(PricePane());
    pane = PricePane();
  }
  plot_list_.Add(std::move(indicator));
  const std::size_t added = plot_list_.Count() - 1;

  // An oscillator already in the target pane gives way to the new one (never the new one itself).
  int oscillators = CountOscillators();
  if (oscillators > 0) {
    for (std::size_t i = 1; i < added; ++i) {
      if (IsOscillatorKind(plot_list_[i].Kind) && plot_list_[i].Pane == pane) {
        // Only the first oscillator found in the target pane is removed; after the Delete the new
        // indicator is still the last record, and the loop stops because added no longer points at
        // it.
        plot_list_.Delete(i);
        --oscillators;
        plot_list_[plot_list_.Count() - 1].SetPane(pane);
        break;
      }
    }
  }
  AssignPanes(oscillators, pane);
  return ChartResponse::Render();
}

void ChartDocument::AssignPanes(int oscillators, std::uint8_t target_pane) {
  // Counts outside 1 to kMaxOscillatorPanes change nothing, not even the volume setting.
  if (oscillators < 1 || oscillators > kMaxOscillatorPanes) return;
  // Price and overlays go to pane 1 beside one oscillator and to pane 2 beside more.
  const auto price_pane = static_cast<std::uint8_t>(oscillators == 1 ? 1 : 2);
  PriceRecord().SetShowVolume(false);
  // The oscillators' panes, by their order in the list, for three oscillators.
  static constexpr std::uint8_t kThreeByTarget[3][3] = {{8, 7, 6}, {8, 6, 7}, {7, 6, 8}};
  int k = 0;
  for (std::size_t i = 0; i < plot_list_.Count(); ++i) {
    TOscObj& rec = plot_list_[i];
    if (!IsOscillatorKind(rec.Kind)) {
      rec.SetPane(price_pane);
      continue;
    }
    if (oscillators == 1) {
      rec.SetPane(4);
    } else if (oscillators == 2) {
      // With two oscillators k counts them in list order: a drop on pane 4 moves the first from 4
      // to 5, and a drop on pane 5 moves the second to 5.
      if (target_pane == 4 && k == 0 && rec.Pane == 4) rec.SetPane(5);
      if (target_pane == 5 && k == 1) rec.SetPane(5);
    } else if (target_pane >= 6 && target_pane <= 8 && k < 3) {
      rec.SetPane(kThreeByTarget[target_pane - 6][k]);
    }
    ++k;
  }
}

void ChartDocument::ShowValues(int x) {
  const auto slot = ValueSlot(x, layout_.BarSpacing, layout_.VisibleBars, prices_);
  // Without a slot under x the caption goes back to the title.
  caption_ = slot ? ValuesCaption(prices_[static_cast<std::size_t>(*slot)], locale_) : title_;
}

ChartResponse ChartDocument::Click(ChartMode mode) {
  switch (mode) {
    case ChartMode::RemoveIndicators:
      return RemoveIndicators();
    case ChartMode::Expand:
      return Expand();
    case ChartMode::Compress:
      return Compress();
    default:
      return {};
  }
}

ToolLayout ChartDocument::LayoutForTools() const {
  return {&prices_, layout_.BarSpacing, layout_.VisibleBars, price_right_,
          locale_.DecimalSeparator};
}

namespace {
// A repaint is asked for when the tool changed the overlay or the bitmap.
ChartResponse FromTool(const ToolResponse& tool) {
  ChartResponse response;
  response.repaint = tool.overlay_changed || tool.bitmap_changed;
  response.release_mode = tool.release_mode;
  return response;
}
}  // namespace

ChartResponse ChartDocument::LeftButtonDown(ChartMode mode, int x, int y) {
  // A press in ReadValues mode only starts tracking; the cross-hair appears on the first held
  // move.
  if (mode == ChartMode::ReadValues) {
    tracking_ = true;
    return {};
  }
  return FromTool(tools_.ButtonDown(mode, {x, y}));
}

void ChartDocument::MoveCrossHair(ClientPoint to) {
  cross_hair_ = to;
  ShowValues(to.x);
}

ChartResponse ChartDocument::MouseMove(ChartMode mode, int x, int y, bool left_held) {
  // Moves without the left button held are ignored in every mode.
  if (!left_held) return {};
  if (mode == ChartMode::ReadValues) {
    if (!tracking_) return {};
    MoveCrossHair({x, y});
    return ChartResponse::Repaint();
  }
  return FromTool(tools_.Move(mode, {x, y}));
}

ChartResponse ChartDocument::LeftButtonUp(ChartMode mode, int x, int y, bool shift) {
  tracking_ = false;
  // Tracking ends in every mode; before the first render the tools get a null bitmap.
  return FromTool(tools_.ButtonUp(mode, {x, y}, shift, LayoutForTools(), bitmap_.get()));
}

ChartResponse ChartDocument::ReadValuesKey(ChartMode mode, ArrowKey key) {
  if (mode != ChartMode::ReadValues) return {};
  // Without a cross-hair the keys start from the default ClientPoint; Left and Right move by one
  // bar spacing, Up and Down by one pixel.
  ClientPoint at = cross_hair_.value_or(ClientPoint{});
  switch (key) {
    case ArrowKey::Left:
      at.x -= layout_.BarSpacing;
      break;
    case ArrowKey::Right:
      at.x += layout_.BarSpacing;
      break;
    case ArrowKey::Up:
      at.y -= 1;
      break;
    case ArrowKey::Down:
      at.y += 1;
      break;
  }
  MoveCrossHair(at);
  ChartResponse response = ChartResponse::Repaint();
  // move_pointer tells the caller to put the mouse pointer on the new cross-hair.
  response.move_pointer = at;
  return response;
}

std::vector<FeedbackLine> ChartDocument::Overlay() const {
  std::vector<FeedbackLine> lines;
  if (cross_hair_) {
    // XOR lines vanish when drawn a second time; the vertical line runs down to price_bottom_ and
    // the horizontal one across to price_right_.
    lines.push_back(
        {{cross_hair_->x, 0, cross_hair_->x, price_bottom_}, PenMode::Xor, kFeedbackColour});
    lines.push_back(
        {{0, cross_hair_->y, price_right_, cross_hair_->y}, PenMode::Xor, kFeedbackColour});
  }
  for (const FeedbackLine& line : tools_.Feedback()) lines.push_back(line);
  return lines;
}

// --- Building ----------------------------------------------------------------------------------

std::optional<ChartSeries> ReadChartSeries(SourceType source, const std::string& first_name,
                                           const std::string& second_name,
                                           TempNameService& temp_names, IMessageSink& messages,
                                           const LocaleFormat& locale, ITc2005Server* server) {
  ReaderContext context{temp_names, messages, locale, server};
  std::unique_ptr<TSrcFileReader> reader = CreateReader(source, context);
  // A source with no reader gets the same message as a failed load.
  if (!reader) {
    ShowCantDigest(messages, first_name, second_name);
    return std::nullopt;
  }
  try {
    // One name loads a single series, and two names load their ratio.
    if (second_name.empty())
      reader->Load(first_name);
    else
      reader->LoadRatio(first_name, second_name);
  } catch (const std::exception&) {
    // A reader that cannot finish has left no file; the user hears what every failed load says.
    reader->Count = 0;
    reader->DataFile.clear();
  }
  if (!reader->Succeeded()) {
    // Whatever file a failed reader names is deleted; after the catch above the name is empty.
    DeleteFileQuietly(reader->DataFile);
    ShowCantDigest(messages, first_name, second_name);
    return std::nullopt;
  }
  ChartSeries series;
  series.data_file = reader->DataFile;
  series.title = reader->Title;
  series.format = reader->Format;
  series.count = reader->Count;
  // A reader that filled Records gives an in-memory series; otherwise only the data file carries
  // the bars.
  series.records = std::move(reader->Records);
  return series;
}

ConvertOutcome ConvertChartSeries(ChartSeries& series, Interval interval,
                                  TempNameService& temp_names, IMessageSink& messages) {
  // Daily and every other interval pass through as Converted without touching the series.
  if (interval != Interval::Weekly && interval != Interval::Monthly)
    return ConvertOutcome::Converted;
  ConvertedRecords converted;
  const bool in_memory = !series.records.empty();
  try {
    if (in_memory)
      converted = ConvertIntervalRecords(series.records, interval, temp_names);
    else
      converted.path = ConvertInterval(series.data_file, interval, temp_names);
  } catch (const EInOutError& error) {
    // On failure the daily file is deleted, the series is emptied and the error text is shown.
    DeleteFileQuietly(series.data_file);
    series.data_file.clear();
    series.records.clear();
    messages.ShowMessage(error.what());
    return ConvertOutcome::Failed;
  }
  // On success the daily file gives way to the converted one, and the count comes from the records
  // or from the new file.
  DeleteFileQuietly(series.data_file);
  series.data_file = converted.path;
  series.records = std::move(converted.records);
  series.count =
      in_memory ? static_cast<std::int64_t>(series.records.size()) : DataFileCount(converted.path);
  // A count of zero or less deletes the result; OpenChart turns NoFinishedBar into the
  // can't-digest message.
  if (series.count <= 0) {
    DeleteFileQuietly(series.data_file);
    series.data_file.clear();
    series.records.clear();
    return ConvertOutcome::NoFinishedBar;
  }
  return ConvertOutcome::Converted;
}

std::unique_ptr<ChartDocument> OpenChart(AppState& app, const OpenChartArgs& args,
                                         IMessageSink& messages, const LocaleFormat& locale,
                                         ITc2005Server* server) {
  // 1-3: read the series.
  auto series = ReadChartSeries(app.Source, args.first_name, args.second_name, app.TempNames(),
                                messages, locale, server);
  if (!series) return nullptr;
  // 4: weekly or monthly bars replace the daily file.
  switch (ConvertChartSeries(*series, args.interval, app.TempNames(), messages)) {
    case ConvertOutcome::Converted:
      break;
    case ConvertOutcome::NoFinishedBar:
      // Too short a series for one finished week or month: no chart rather than an empty one.
      ShowCantDigest(messages, args.first_name, args.second_name);
      return nullptr;
    case ConvertOutcome::Failed:
      return nullptr;
  }

  // 5: the document takes the data file over; from here on it deletes it.
  auto chart = std::make_unique<ChartDocument>(messages);
  // An empty record list means the window is read from the file; otherwise it is filled from
  // memory.
  if (series->records.empty())
    chart->SetDataFile(series->data_file);
  else
    chart->SetDataFile(series->data_file, series->records);
  chart->format_ = series->format;
  chart->source_ = app.Source;
  chart->first_name_ = args.first_name;
  chart->second_name_ = args.second_name;
  chart->scroll_step_ = app.DefaultScrollStep;
  chart->locale_ = locale;

  // 6-8: the settings file.
  const SettingsChoice choice = ChooseSettingsFile(app.SettingsList, app.ProgramDir(), app.Source,
                                                   series->title, args.first_name);
  if (choice.defaults_missing) {
    messages.ShowMessage(texts::kDefaultsMissing);
    // Returning null destroys chart, whose destructor deletes the data file it has taken over.
    return nullptr;
  }
  const TPlotRecList* settings_read = nullptr;
  try {
    // The list lives in app.SettingsFiles, so it is kept by pointer, not copied.
    settings_read = &app.SettingsFiles.Load(choice.path, messages);
  } catch (const EInOutError&) {
    // A damaged settings file gives no chart rather than a chart with made-up settings.
    messages.ShowMessage(std::string(texts::kSettingsFileDamaged) + choice.path);
    return nullptr;
  }
  chart->settings_file_ = choice.path;
  const TPlotRecList& settings = *settings_read;

  // 9: the price record.
  const std::vector<IndicatorRequest> requests =
      args.requests.empty() ? std::vector<IndicatorRequest>{kPriceChartRequest} : args.requests;
  const std::uint8_t price_pane = requests.front().pane;
  auto price = std::make_unique<TOscObj>();
  TakeSettings(*price, settings, 0);
  std::uint8_t chart_type;
  std::int32_t zoom;
  if (args.group) {
    chart_type = args.group->chart_type;
    zoom = args.group->zoom;
  } else {
    // Without a group, the style is read only after SetDataFormat, which may set it from the
    // format; zoom starts at 1.
    price->SetDataFormat(chart->format_);
    chart_type = price->Style;
    zoom = 1;
  }
  price->SetDataFormat(chart->format_);
  price->Interval = static_cast<std::uint8_t>(args.interval);
  price->SetPane(price_pane);
  price->SetStyle(chart_type);
  price->Zoom = zoom;
  // Pane 0 hides volume; pane 1 with volume off and no indicator requested drops to pane 0.
  if (price_pane == 0) {
    price->SetShowVolume(false);
  } else if (price_pane == 1 && !price->ShowVolume && requests.size() == 1) {
    price->SetPane(0);
  }
  chart->title_ = TrimTitle(series->title);
  chart->caption_ = chart->title_;
  // Add returns the stored record, which the loop below uses to hide volume.
  TOscObj& price_record = chart->plot_list_.Add(std::move(price));

  // 10: one indicator per further request.
  for (std::size_t i = 1; i < requests.size(); ++i) {
    const int kind = requests[i].kind & kRequestKindMask;
    // Kinds out of range, kinds that need high and low from data that lacks them, and kinds
    // CreateIndicator cannot make are skipped without a message.
    if (kind < 1 || kind > kIndicatorKindCount) continue;
    if (chart->format_ < dfHLC && NeedsHighAndLow(kind)) continue;
    auto indicator = CreateIndicator(static_cast<IndicatorKind>(kind));
    if (!indicator) continue;
    TakeSettings(*indicator, settings, kind);
    indicator->SetPane(requests[i].pane);
    if (requests[i].pane >= kFirstLowerOscillatorPane) price_record.SetShowVolume(false);
    chart->plot_list_.Add(std::move(indicator));
  }
  return chart;
}

}  // namespace tickwise
