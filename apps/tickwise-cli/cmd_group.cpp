// tickwise-cli group: shows a chart group file (.grp) as text, one chart per line, or builds each
// chart of the group as the group load builds it and writes one image per chart.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli_command.h"
#include "cli_support.h"
#include "core/common/errors.h"
#include "core/shell/group_file.h"
#include "render_pool.h"

#ifdef TICKWISE_WITH_QT
#include <QGuiApplication>
#include <QImage>
#include <QtGlobal>

#include "chart_output.h"
#include "core/chartwin/chart_document.h"
#include "core/common/program_dir.h"
#include "core/common/safe_file.h"
#include "core/common/texts.h"
#include "core/shell/app_state.h"
#include "core/shell/group_load.h"
#include "platform/qt_surface.h"
#endif

namespace tickwise::cli {
namespace {

constexpr const char* kCmd = "group";

// A string in double quotes; quotes, backslashes and control characters escaped.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string DescribeChart(std::size_t number, const TGroupRecObj& chart) {
  std::string items;
  for (std::size_t i = 0; i < chart.Items.size(); ++i) {
    if (i) items += ',';
    items += std::to_string(chart.Items[i].kind);
    items += ':';
    items += std::to_string(chart.Items[i].pane);
  }
  return std::to_string(number) + ": caption=" + Quoted(chart.Caption) +
         " first=" + Quoted(chart.FirstName) + " second=" + Quoted(chart.SecondName) +
         " source=" + std::to_string(static_cast<int>(chart.Source)) +
         " zoom=" + std::to_string(chart.Zoom) +
         " interval=" + std::to_string(static_cast<int>(chart.ChartInterval)) +
         " chart-type=" + std::to_string(chart.ChartType) + " left=" + std::to_string(chart.Left) +
         " top=" + std::to_string(chart.Top) + " width=" + std::to_string(chart.Width) +
         " height=" + std::to_string(chart.Height) + " items=" + items;
}

// Counts the messages passed on, so that any message makes the command fail.
class CountingSink final : public IMessageSink {
 public:
  void ShowMessage(std::string_view text) override {
    ++count;
    inner_.ShowMessage(text);
  }
  void Beep() override {}
  int count = 0;

 private:
  StderrMessageSink inner_;
};

int PrintGroup(const std::string& path) {
  CountingSink messages;
  TGroupRecList charts;
  try {
    charts = ReadGroupFile(path, messages);
  } catch (const EInOutError& error) {
    std::cerr << "Error: " << error.what() << "\n";
    return 1;
  }
  std::cout << "# " << path << ": " << charts.Count()
            << (charts.Count() == 1 ? " chart" : " charts") << "\n";
  for (std::size_t i = 0; i < charts.Count(); ++i)
    std::cout << DescribeChart(i + 1, charts[i]) << "\n";
  return messages.count == 0 ? 0 : 1;
}

#ifdef TICKWISE_WITH_QT

struct ImageOptions {
  std::string outdir;
  std::string stem;   // file names are stem + "-" + chart number + ext
  std::string ext;    // ".gif", ".bmp", ".png" or ".svg"
  ScreenRect screen;  // the work area the layout refers to
  LocaleFormat locale;
};

// One chart of the group: built by OpenChart and drawn by RenderChart at the chart's own size,
// as a chart window of the group would be, and written to `write_path` (`out_path` itself, or a
// name beside it that the report gives its place). The report line, or nothing (after a message)
// when it cannot be built, drawn or written.
std::optional<std::string> DrawGroupChart(AppState& app, const OpenChartArgs& args,
                                          const ScreenRect& bounds, const std::string& write_path,
                                          const std::string& out_path, const ImageOptions& options,
                                          IMessageSink& messages, ITc2005Server* server) {
  auto chart = OpenChart(app, args, messages, options.locale, server);
  if (!chart) return std::nullopt;
  RenderTarget target;
  target.client_width = bounds.width;
  target.client_height = bounds.height;
  target.screen_width = options.screen.width;
  target.screen_height = options.screen.height;
  target.locale = options.locale;
  target.make_bitmap = [](int w, int h) {
    return std::make_unique<platform::QtImageSurface>(w, h);
  };
  if (!chart->RenderChart(target)) {
    messages.ShowMessage("The series has no bars to draw.");
    return std::nullopt;
  }
  const auto& image = static_cast<platform::QtImageSurface&>(*chart->Bitmap()).Image();
  if (!WriteChartFile(*chart, target, write_path, messages)) {
    messages.ShowMessage(std::string(texts::kCantMakeImage) + out_path);
    return std::nullopt;
  }
  return out_path + " " + std::to_string(image.width()) + "x" + std::to_string(image.height()) +
         " " + chart->Title();
}

// A chart the group load opened: drawn after the load by the workers.
struct GroupChart {
  OpenChartArgs args;
  ScreenRect bounds;
  SourceType source = SourceType::Ascii;
  std::string out_path;
};

// The group load with images for windows: nothing to close, one TC2005 server connection for the
// whole group; each chart the load opens is noted, with the source the load chose for it.
class ImageHost final : public IGroupChartHost {
 public:
  ImageHost(AppState& app, const ImageOptions& options, IMessageSink& messages,
            std::vector<GroupChart>& charts)
      : charts_(charts), app_(app), options_(options), messages_(messages) {}
  ~ImageHost() override {
    if (connection_) connection_->CloseDown();
  }
  void CloseAllCharts() override {}
  bool ConnectTcServer() override {
    if (!connection_) connection_ = cli::ConnectTcServer(messages_);
    return connection_ != nullptr;
  }
  bool OpenGroupChart(const OpenChartArgs& args, const ScreenRect& bounds) override {
    charts_.push_back(
        {args, bounds, app_.Source,
         JoinPath(options_.outdir,
                  options_.stem + "-" + std::to_string(charts_.size() + 1) + options_.ext)});
    return true;
  }
  ITc2005Server* Server() const { return connection_ ? connection_->Server() : nullptr; }

 private:
  std::vector<GroupChart>& charts_;
  AppState& app_;
  const ImageOptions& options_;
  IMessageSink& messages_;
  std::unique_ptr<TcServerConnection> connection_;
};

// The messages of the group load itself, each kept with the number of charts opened before it,
// so that the report says it where the load said it.
class PlacedMessages final : public IMessageSink {
 public:
  explicit PlacedMessages(const std::vector<GroupChart>& charts) : charts_(charts) {}
  void ShowMessage(std::string_view text) override {
    said_.emplace_back(charts_.size(), std::string(text));
  }
  void Beep() override {}
  // Says the messages placed before chart `position` (0 the first) through `out`.
  void SayAt(std::size_t position, IMessageSink& out) const {
    for (const auto& [at, text] : said_)
      if (at == position) out.ShowMessage(text);
  }

 private:
  const std::vector<GroupChart>& charts_;
  std::vector<std::pair<std::size_t, std::string>> said_;
};

// The name a worker writes a chart's image under until the chart's turn comes: beside the image,
// with its extension (which chooses the format).
std::string PendingImagePath(const std::string& out_path) {
  const std::filesystem::path path(out_path);
  return (path.parent_path() / (".~" + path.filename().string())).string();
}

int RenderGroup(const Args& args, const std::string& path) {
  const auto qt_app = StartOffscreenQt();

  ImageOptions options;
  const auto outdir = args.Get("outdir");
  if (!outdir || outdir->empty()) return UsageError(kCmd, "--render needs --outdir DIR");
  options.outdir = *outdir;
  options.ext = '.';
  options.ext += args.Get("format").value_or("gif");
  if (!IsImageExtension(options.ext))
    return UsageError(kCmd, "--format must be gif, bmp, png or svg");
  const auto jobs = JobsFromText(args.Get("jobs"), kCmd);
  if (!jobs) return 2;
  options.screen = {0, 0, 1920, 1080};
  if (auto text = args.Get("screen")) {
    const auto size = ParseWholeSize(*text);
    if (!size || size->width < 150 || size->height < 100 || size->width > 16000 ||
        size->height > 16000)
      return UsageError(kCmd, "--screen must be WxH from 150x100 to 16000x16000");
    options.screen.width = static_cast<std::int32_t>(size->width);
    options.screen.height = static_cast<std::int32_t>(size->height);
  }
  options.locale = LocaleFromArgs(args);
  options.stem = std::filesystem::path(path).stem().string();
  if (options.stem.empty()) options.stem = "chart";

  CountingSink messages;
  std::unique_ptr<AppState> app;
  try {
    app = std::make_unique<AppState>(args.Get("home").value_or(DefaultProgramDir()), messages);
    EnsureDirectory(options.outdir);
  } catch (const EInOutError& error) {
    std::cerr << "Error: " << error.what() << "\n";
    return 1;
  }
  Interval new_chart_interval = Interval::Daily;
  std::vector<IndicatorRequest> next_indicators;
  const GroupLoadState state{app->Source, new_chart_interval, next_indicators};
  // Charts keep their saved size, no larger than the screen; one without a size fills it.
  const GroupPlacement placement{{options.screen}, options.screen};
  std::vector<GroupChart> charts;
  PlacedMessages load_messages(charts);
  ImageHost host(*app, options, load_messages, charts);
  const GroupLoadResult result = LoadGroup(path, state, placement, host, load_messages);

  // The charts are drawn by the workers and reported in the group's order; as in the program, the
  // first chart that cannot be built stops the load, so the images of the charts after it are
  // not kept. The TC2005 server connection serves one chart at a time.
  const int worker_count = host.Server() ? 1 : std::max(1, std::min<int>(*jobs, charts.size()));
  const bool pending_names = worker_count > 1;
  std::vector<std::unique_ptr<BatchWorker>> workers;
  try {
    workers = MakeBatchWorkers(*app, worker_count);
    if (worker_count > 1) PrepareFontsForWorkers();
  } catch (const EInOutError& error) {
    std::cerr << "Error: " << error.what() << "\n";
    return 1;
  }
  struct Outcome {
    std::optional<std::string> line;  // the report line of a chart drawn and written
    std::string log;                  // what the chart said
    bool said = false;
  };
  // The images' folder is synced once, after the last image, not after each.
  const BatchedFolderSync sync_folders_once;
  std::vector<Outcome> outcomes(charts.size());
  std::size_t opened = 0;
  std::atomic<bool> stopped{false};  // a chart reported as failed: the load stops there
  RunOrdered(
      charts.size(), worker_count,
      [&](int w, std::size_t i) {
        if (stopped) return;
        BatchWorker& worker = *workers[static_cast<std::size_t>(w)];
        const GroupChart& chart = charts[i];
        std::ostringstream log;
        worker.messages.log = &log;
        const int said_before = worker.messages.count;
        worker.app->Source = chart.source;
        outcomes[i].line =
            DrawGroupChart(*worker.app, chart.args, chart.bounds,
                           pending_names ? PendingImagePath(chart.out_path) : chart.out_path,
                           chart.out_path, options, worker.messages, host.Server());
        worker.messages.log = nullptr;
        outcomes[i].said = worker.messages.count != said_before;
        outcomes[i].log = log.str();
      },
      [&](std::size_t i) {
        Outcome& outcome = outcomes[i];
        std::error_code ec;
        if (!stopped) {
          load_messages.SayAt(i, messages);
          std::cerr << outcome.log;
          if (outcome.said) ++messages.count;
          if (outcome.line && pending_names) {
            std::filesystem::rename(PendingImagePath(charts[i].out_path), charts[i].out_path, ec);
            if (ec) {
              messages.ShowMessage(std::string(texts::kCantMakeImage) + charts[i].out_path);
              outcome.line.reset();
            }
          }
          if (outcome.line) {
            std::cout << *outcome.line << "\n";
            ++opened;
            return;
          }
          stopped = true;
        }
        if (pending_names) std::filesystem::remove(PendingImagePath(charts[i].out_path), ec);
      });
  if (!stopped) load_messages.SayAt(charts.size(), messages);
  std::cout << opened << (opened == 1 ? " chart" : " charts") << " drawn\n";
  return result.complete && !stopped && opened > 0 && messages.count == 0 ? 0 : 1;
}

#else

int RenderGroup(const Args&, const std::string&) {
  std::cerr << "tickwise-cli group --render: this build has no drawing surface (built without "
               "Qt).\n";
  return 1;
}

#endif

int RunGroup(const std::vector<std::string>& argv) {
  Args args(argv, {"render"});
  if (auto unknown = args.Unknown(
          {"render", "outdir", "format", "home", "screen", "date-format", "decimal", "jobs"});
      !unknown.empty())
    return UsageError(kCmd, "unknown option " + unknown[0]);
  const auto& pos = args.Positional();
  if (pos.size() != 1) return UsageError(kCmd, "give one group file");
  if (args.Has("render")) return RenderGroup(args, pos[0]);
  if (args.Has("outdir") || args.Has("format") || args.Has("screen") || args.Has("jobs"))
    return UsageError(kCmd, "--outdir, --format, --screen and --jobs go with --render");
  return PrintGroup(pos[0]);
}

const Registrar kGroup{{
    "group",
    "group FILE.grp | group --render FILE.grp --outdir DIR [--format gif|bmp|png|svg] "
    "[--home DIR] "
    "[--screen WxH] [--jobs N] [--date-format P] [--decimal SEP]",
    "Shows a chart group file as text: a line '# FILE: N charts', then one line per chart with\n"
    "every field (caption, first and second name, source type, zoom level, interval, chart type,\n"
    "window bounds and the items KIND:PANE, price record first). Parts of the file that cannot\n"
    "be used are named on standard error and make the command exit with 1.\n"
    "--render   builds each chart of the group as loading the group builds it (its source type,\n"
    "           interval, chart type, zoom level and indicators, drawn at its own width and\n"
    "           height) and writes DIR/NAME-N.gif (NAME the group file's name, N the chart's\n"
    "           number), printing 'FILE WxH TITLE' per image. As in the program, the first chart\n"
    "           whose file is missing, whose TC2005 server cannot be reached or that cannot be\n"
    "           built stops the load (exit 1)\n"
    "--format   gif (default), bmp, png or svg\n"
    "--jobs     charts drawn at a time (default: one per core); images and report as with one\n"
    "--home     the program folder whose PrmsList.Lst and .prm files are used\n"
    "--screen   the work area (default 1920x1080): charts keep their saved size, no larger than\n"
    "           it; a chart without a size fills it\n"
    "--date-format, --decimal   as for 'read'",
    RunGroup,
}};

}  // namespace
}  // namespace tickwise::cli
