// tickwise-cli render: builds a chart the way a chart window does, draws it offscreen and writes
// it as a GIF, BMP or PNG image.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "cli_command.h"
#include "cli_support.h"

#ifdef TICKWISE_WITH_QT
#include <QGuiApplication>
#include <QImage>

#include "core/data/data_file.h"
#include "core/data/price_window.h"
#include "core/image/bmp_writer.h"
#include "core/image/colour_reduction.h"
#include "core/image/gif_writer.h"
#include "core/indicators/indicator_factory.h"
#include "core/indicators/plot_rec_list.h"
#include "core/render/bmp_chart_obj.h"
#include "core/shell/program_dir.h"
#include "platform/qt_surface.h"
#endif

namespace tickwise::cli {
namespace {

std::optional<long long> Whole(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || errno != 0) return std::nullopt;
  return v;
}

std::string LowerExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

#ifdef TICKWISE_WITH_QT

struct IndicatorOption {
  int kind = 0;
  std::optional<int> pane;
};

// The pane of the k-th of n oscillators without a pane of their own, in the order given.
int DefaultOscillatorPane(int k, int n) {
  static const int kOne[] = {4};
  static const int kTwo[] = {5, 4};
  static const int kThree[] = {8, 7, 6};
  if (n == 1) return kOne[k];
  if (n == 2) return kTwo[k];
  return kThree[k];
}

int RunRender(const std::vector<std::string>& argv) {
  const char* kCmd = "render";
  Args args(argv);
  if (auto unknown = args.Unknown({"o", "width", "height", "chart", "indicator", "zoom", "offset",
                                   "screen", "date-format", "decimal", "source"});
      !unknown.empty())
    return UsageError(kCmd, "unknown option " + unknown[0]);
  const auto& pos = args.Positional();
  if (pos.empty() || pos.size() > 2) return UsageError(kCmd, "give SOURCE or SOURCE SOURCE2");
  const auto out_path = args.Get("o");
  if (!out_path || out_path->empty()) return UsageError(kCmd, "give the image file with -o FILE");
  const std::string ext = LowerExtension(*out_path);
  if (ext != ".gif" && ext != ".bmp" && ext != ".png")
    return UsageError(kCmd, "the image file must end in .gif, .bmp or .png");

  auto whole_option = [&](const char* name, long long def, long long lo, long long hi,
                          std::optional<long long>& out) {
    out = def;
    if (auto text = args.Get(name)) {
      out = Whole(*text);
      if (!out || *out < lo || *out > hi) {
        out.reset();
        return false;
      }
    }
    return true;
  };
  std::optional<long long> width, height, zoom, offset;
  if (!whole_option("width", 800, 150, 16000, width))
    return UsageError(kCmd, "--width must be a whole number from 150 to 16000");
  if (!whole_option("height", 600, 100, 16000, height))
    return UsageError(kCmd, "--height must be a whole number from 100 to 16000");
  if (!whole_option("zoom", 1, 1, 3, zoom)) return UsageError(kCmd, "--zoom must be 1, 2 or 3");
  if (!whole_option("offset", 1, 1, 1000000000, offset))
    return UsageError(kCmd, "--offset must be a bar offset of 1 or more");

  int screen_w = 1920, screen_h = 1080;
  if (auto text = args.Get("screen")) {
    const auto x = text->find_first_of("xX");
    const auto w = x == std::string::npos ? std::nullopt : Whole(text->substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : Whole(text->substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 100000 || *h > 100000)
      return UsageError(kCmd, "--screen must be WxH, for example 1920x1080");
    screen_w = static_cast<int>(*w);
    screen_h = static_cast<int>(*h);
  }

  std::optional<std::uint8_t> chart_type;
  if (auto text = args.Get("chart")) {
    static const char* const kTypes[] = {"line", "hl", "hlc", "ohlc", "candle"};
    for (std::uint8_t t = 0; t < 5; ++t)
      if (*text == kTypes[t]) chart_type = t;
    if (!chart_type) return UsageError(kCmd, "--chart must be line, hl, hlc, ohlc or candle");
  }

  std::vector<IndicatorOption> requests;
  for (const std::string& text : args.GetAll("indicator")) {
    IndicatorOption req;
    const auto colon = text.find(':');
    const auto kind = Whole(text.substr(0, colon));
    if (!kind || *kind < 1 || *kind > kIndicatorKindCount)
      return UsageError(kCmd, "--indicator " + text + ": the kind must be from 1 to 30");
    req.kind = static_cast<int>(*kind);
    if (colon != std::string::npos) {
      const auto pane = Whole(text.substr(colon + 1));
      if (!pane || *pane < 0 || *pane > 8)
        return UsageError(kCmd, "--indicator " + text + ": the pane must be from 0 to 8");
      if (req.kind <= 12)
        return UsageError(kCmd, "--indicator " + text + ": overlays share the price pane");
      req.pane = static_cast<int>(*pane);
    }
    requests.push_back(req);
  }
  const int oscillators = static_cast<int>(
      std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r.kind > 12; }));
  if (oscillators > 3)
    return UsageError(kCmd, "a chart has room for at most three indicator panes (kinds 13 to 30)");

  auto type = SourceFromArgs(args, kCmd);
  if (!type) return 2;

  // Fonts and images need a GUI application; the offscreen platform needs no display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform's notes about the session (no runtime folder) are not ours to show.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg ||
        text.startsWith(QLatin1String("QStandardPaths:")))
      return;
    std::cerr << text.toStdString() << "\n";
  });
  static int qt_argc = 1;
  static char qt_name[] = "tickwise-cli";
  static char* qt_argv[] = {qt_name, nullptr};
  QGuiApplication app(qt_argc, qt_argv);

  const LocaleFormat locale = LocaleFromArgs(args);
  const std::string home = DefaultProgramDir();
  EnsureDirectory(home);
  TempNameService temp_names(home);
  StderrMessageSink messages;
  auto series = LoadSeries(*type, pos[0], pos.size() > 1 ? pos[1] : std::string(), locale,
                           temp_names, messages);
  if (!series) return 1;

  auto window = std::make_unique<PriceWindow>();
  {
    DataFileReader file(series->data_file);
    if (!LoadPriceWindow(file, *offset, *window, messages)) return 1;
  }

  // The chart's plot list as a chart window builds it, from the factory settings.
  const TPlotRecList settings = FactorySettings();
  TPlotRecList plot_list;
  const std::uint8_t price_pane = oscillators == 0 ? 0 : (oscillators == 1 ? 1 : 2);
  {
    auto price = std::make_unique<TOscObj>();
    price->CopyFrom(settings[0]);
    price->SetDataFormat(series->format);
    const std::uint8_t style = chart_type.value_or(price->Style);
    price->SetDataFormat(series->format);
    price->Interval = 0;
    price->SetPane(price_pane);
    price->SetStyle(style);
    price->Zoom = static_cast<std::int32_t>(*zoom);
    if (price_pane == 0 || oscillators > 0) price->SetShowVolume(false);
    plot_list.Add(std::move(price));
  }
  int osc_index = 0;
  for (const auto& req : requests) {
    const int kind = req.kind;
    if (series->format < 3 && (kind == 8 || kind == 17 || kind == 22 || kind == 23 || kind == 26)) {
      std::cerr << "Indicator kind " << kind
                << " needs high and low prices, which this series does not carry; left out.\n";
      if (kind > 12) ++osc_index;
      continue;
    }
    auto indicator = CreateIndicator(static_cast<IndicatorKind>(kind));
    if (!indicator) {
      std::cerr << "Indicator kind " << kind << " is not available yet.\n";
      return 1;
    }
    indicator->CopyFrom(settings[static_cast<std::size_t>(kind)]);
    if (kind <= 12)
      indicator->SetPane(price_pane);
    else
      indicator->SetPane(static_cast<std::uint8_t>(
          req.pane.value_or(DefaultOscillatorPane(osc_index, oscillators))));
    if (kind > 12) ++osc_index;
    plot_list.Add(std::move(indicator));
  }

  TBmpChartObj chart;
  chart.Printing = false;
  chart.SetWidth(static_cast<std::int32_t>(*width));
  chart.SetHeight(static_cast<std::int32_t>(*height));
  std::string title = series->title;
  while (!title.empty() && static_cast<unsigned char>(title.back()) <= 32) title.pop_back();
  chart.Title = title;
  chart.Zoom = static_cast<std::int32_t>(*zoom);
  chart.PlotList = &plot_list;
  chart.Prices = window.get();
  chart.ScreenWidth = screen_w;
  chart.ScreenHeight = screen_h;
  chart.Locale = locale;
  chart.MakeBitmap = [](int w, int h) { return std::make_unique<platform::QtImageSurface>(w, h); };
  chart.DrawChart();
  if (!chart.ErrorMessage.empty()) {
    messages.ShowMessage(chart.ErrorMessage);
    return 1;
  }
  if (!chart.Bitmap) {
    std::cerr << "The series has no bars to draw.\n";
    return 1;
  }
  auto& surface = static_cast<platform::QtImageSurface&>(*chart.Bitmap);
  const QImage& image = surface.Image();
  bool written = false;
  if (ext == ".gif")
    written = WriteGif(ReduceTo256Colours(platform::ToRgbImage(image)), *out_path);
  else if (ext == ".bmp")
    written = WriteBmp(platform::ToRgbImage(image), *out_path);
  else
    written = image.save(QString::fromStdString(*out_path), "PNG");
  if (!written) {
    std::cerr << "Can't make image of ...\n" << *out_path << "\n";
    return 1;
  }
  std::cout << "bar_spacing=" << chart.BarSpacing << " visible_bars=" << chart.VisibleBars
            << " scale_x=" << chart.ScaleX << " date_label_y=" << chart.DateLabelY
            << " chart_type=" << static_cast<int>(chart.PriceChartType) << "\n";
  return 0;
}

#else

int RunRender(const std::vector<std::string>&) {
  std::cerr << "tickwise-cli render: this build has no drawing surface (built without Qt).\n";
  return 1;
}

#endif

const Registrar kRender{{
    "render",
    "render SOURCE [SOURCE2] -o FILE [--width W] [--height H] "
    "[--chart line|hl|hlc|ohlc|candle] [--indicator KIND[:PANE]]... [--zoom 1|2|3] "
    "[--offset N] [--screen WxH] [--date-format P] [--decimal SEP] [--source ascii]",
    "Loads SOURCE (or the relative-strength series SOURCE / SOURCE2) as 'read' does, builds the\n"
    "chart a chart window would (factory settings), draws it offscreen and writes FILE as a\n"
    "GIF87a or 24-bit BMP image by its extension (.png also works). Prints one line\n"
    "'bar_spacing=B visible_bars=V scale_x=X date_label_y=Y chart_type=T'. A chart that cannot be\n"
    "drawn prints the message of the drawing pass on standard error and exits with 1.\n"
    "--width, --height  image size (default 800 x 600; at least 150 x 100)\n"
    "--chart      chart type (default: the factory type, adapted to the series' fields)\n"
    "--indicator  adds indicator KIND (1..30) in the order given; overlays (1..12) share the\n"
    "             price pane; oscillators without a PANE get pane 4 (one), 5 and 4 (two) or\n"
    "             8, 7 and 6 (three); at most three oscillators\n"
    "--zoom       expand level 1 (most compressed) to 3\n"
    "--offset     bars back from the newest record (1 shows the newest)\n"
    "--screen     the screen size the layout refers to (default 1920x1080)\n"
    "--date-format, --decimal, --source   as for 'read'",
    RunRender,
}};

}  // namespace
}  // namespace tickwise::cli
