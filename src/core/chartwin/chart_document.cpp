#include "core/chartwin/chart_document.h"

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

constexpr std::uint8_t kRequestKindMask = 0x7F;
constexpr std::uint8_t kFirstLowerOscillatorPane = 4;

std::string FileNamePart(const std::string& name) {
  return std::filesystem::path(name).filename().string();
}

void ShowCantDigest(IMessageSink& messages, const OpenChartArgs& args) {
  messages.ShowMessage(std::string(texts::kCantDigest) + FileNamePart(args.first_name) + " " +
                       FileNamePart(args.second_name));
}

// The settings of `kind` from a settings list, by position; a list that is too short or holds
// another kind at that position gives the kind's factory settings instead.
void TakeSettings(TOscObj& target, const TPlotRecList& settings, int kind) {
  const auto position = static_cast<std::size_t>(kind);
  if (position < settings.Count() && settings[position].Kind == kind) {
    target.CopyFrom(settings[position]);
  } else {
    ApplyFactoryDefaults(target, static_cast<IndicatorKind>(kind));
  }
}

}  // namespace

bool NeedsHighAndLow(int kind) {
  const IndicatorInfo* info = FindIndicatorInfo(kind);
  return info != nullptr && info->needs_high_low_to_open;
}

ChartDocument::ChartDocument(IMessageSink& messages) : messages_(messages) {}

ChartDocument::~ChartDocument() {
  DeleteFileQuietly(DataFile);
}

void ChartDocument::SetDataFile(const std::string& path) {
  if (!DataFile.empty() && DataFile != path) DeleteFileQuietly(DataFile);
  DataFile = path;
  BarOffset = 1;
  LoadPriceWindow();
}

void ChartDocument::LoadPriceWindow() {
  try {
    DataFileReader file(DataFile);
    RecordCount = file.Count();
    tickwise::LoadPriceWindow(file, BarOffset, Prices, messages_);
  } catch (const EInOutError&) {
    // The data file cannot be opened: an empty window, and the same message as a read error.
    RecordCount = 0;
    Prices[kMaxWindowBars].Date = 0;
    messages_.ShowMessage(texts::kPriceReadError);
  }
}

bool ChartDocument::RenderChart(const RenderTarget& target) {
  Bitmap.reset();
  TBmpChartObj renderer;
  renderer.Printing = false;
  renderer.RefCanvas = target.canvas;
  renderer.SetWidth(target.client_width);
  renderer.SetHeight(target.client_height);
  renderer.Title = Title;
  renderer.Zoom = Zoom;
  renderer.PlotList = &PlotList;
  renderer.Prices = &Prices;
  renderer.ScreenWidth = target.screen_width;
  renderer.ScreenHeight = target.screen_height;
  renderer.MakeBitmap = target.make_bitmap;
  renderer.Locale = target.locale;
  renderer.ErrorSink = &messages_;
  if (target.canvas) {
    renderer.RefFontFace = target.canvas->Font().Face;
    renderer.RefFontPixels = target.canvas->Font().PixelHeight;
  }
  renderer.DrawChart();

  BarSpacing = renderer.BarSpacing;
  VisibleBars = renderer.VisibleBars;
  PriceRight = renderer.ScaleX + 4;
  PriceChartType = renderer.PriceChartType;
  DateLabelY = renderer.DateLabelY;
  // The window's bitmap is the renderer's own: it was made at the client size (the renderer's
  // minimum of 150 x 100 aside), so no copy is needed.
  Bitmap = std::move(renderer.Bitmap);
  IDrawSurface* measure = target.canvas ? target.canvas : Bitmap.get();
  int text_height = kChartWindowFont.PixelHeight;
  if (measure) {
    const FontSpec kept = measure->Font();
    measure->SetFont(kChartWindowFont);
    text_height = measure->MeasureText("Wg").Height;
    measure->SetFont(kept);
  }
  PriceBottom = target.client_height - text_height;
  return Bitmap != nullptr;
}

std::unique_ptr<ChartDocument> OpenChart(AppState& app, const OpenChartArgs& args,
                                         IMessageSink& messages, const LocaleFormat& locale,
                                         ITc2005Server* server) {
  // 1-3: read the series.
  ReaderContext context{app.TempNames(), messages, locale, server};
  std::unique_ptr<TSrcFileReader> reader = CreateReader(app.Source, context);
  if (!reader) {
    ShowCantDigest(messages, args);
    return nullptr;
  }
  try {
    if (args.second_name.empty())
      reader->Load(args.first_name);
    else
      reader->LoadRatio(args.first_name, args.second_name);
  } catch (const std::exception&) {
    // A reader that cannot finish has left no file; the user hears what every failed load says.
    reader->Count = 0;
    reader->DataFile.clear();
  }
  if (!reader->Succeeded()) {
    DeleteFileQuietly(reader->DataFile);
    ShowCantDigest(messages, args);
    return nullptr;
  }

  // 4: weekly or monthly bars replace the daily file.
  std::string data_file = reader->DataFile;
  if (args.interval == Interval::Weekly || args.interval == Interval::Monthly) {
    std::string converted;
    try {
      converted = ConvertInterval(data_file, args.interval, app.TempNames());
    } catch (const EInOutError& error) {
      DeleteFileQuietly(data_file);
      messages.ShowMessage(error.what());
      return nullptr;
    }
    DeleteFileQuietly(data_file);
    data_file = converted;
    if (DataFileCount(data_file) <= 0) {
      // Too short a series for one finished week or month: no chart rather than an empty one.
      DeleteFileQuietly(data_file);
      ShowCantDigest(messages, args);
      return nullptr;
    }
  }

  // 5: the document takes the data file over; from here on it deletes it.
  auto chart = std::make_unique<ChartDocument>(messages);
  chart->SetDataFile(data_file);
  chart->Format = reader->Format;
  chart->Source = app.Source;
  chart->FirstName = args.first_name;
  chart->SecondName = args.second_name;
  chart->ScrollStep = app.DefaultScrollStep;

  // 6-8: the settings file.
  const SettingsChoice choice = ChooseSettingsFile(app.SettingsList, app.ProgramDir(), app.Source,
                                                   reader->Title, args.first_name);
  if (choice.defaults_missing) {
    messages.ShowMessage(texts::kDefaultsMissing);
    return nullptr;
  }
  TPlotRecList settings;
  try {
    settings.LoadFromFile(choice.path, messages);
  } catch (const EInOutError&) {
    // A damaged settings file gives no chart rather than a chart with made-up settings.
    messages.ShowMessage(std::string(texts::kSettingsFileDamaged) + choice.path);
    return nullptr;
  }
  chart->SettingsFile = choice.path;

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
    price->SetDataFormat(chart->Format);
    chart_type = price->Style;
    zoom = 1;
  }
  price->SetDataFormat(chart->Format);
  price->Interval = static_cast<std::uint8_t>(args.interval);
  price->SetPane(price_pane);
  price->SetStyle(chart_type);
  price->Zoom = zoom;
  if (price_pane == 0) {
    price->SetShowVolume(false);
  } else if (price_pane == 1 && !price->ShowVolume && requests.size() == 1) {
    price->SetPane(0);
  }
  chart->BackgroundColor = price->ChartColors[0];
  chart->PriceChartType = price->Style;
  chart->Zoom = price->Zoom;
  chart->PricePane = price->Pane;
  chart->ChartInterval = static_cast<Interval>(price->Interval);
  chart->Title = TrimTitle(reader->Title);
  TOscObj& price_record = chart->PlotList.Add(std::move(price));

  // 10: one indicator per further request.
  for (std::size_t i = 1; i < requests.size(); ++i) {
    const int kind = requests[i].kind & kRequestKindMask;
    if (kind < 1 || kind > kIndicatorKindCount) continue;
    if (chart->Format < dfHLC && NeedsHighAndLow(kind)) continue;
    auto indicator = CreateIndicator(static_cast<IndicatorKind>(kind));
    if (!indicator) continue;
    TakeSettings(*indicator, settings, kind);
    indicator->SetPane(requests[i].pane);
    if (requests[i].pane >= kFirstLowerOscillatorPane) price_record.SetShowVolume(false);
    chart->PlotList.Add(std::move(indicator));
  }
  return chart;
}

}  // namespace tickwise
