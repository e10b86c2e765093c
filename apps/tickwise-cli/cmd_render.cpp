// tickwise-cli render: builds charts through the chart document exactly as a chart window does
// (reader, interval conversion, the home's settings files, the request list), draws them
// offscreen and writes GIF, BMP or PNG images; one chart, or a whole list of sources in one
// process the way a user walks a symbol list.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "cli_command.h"
#include "cli_support.h"
#include "core/render/chart_look.h"
#include "render_pool.h"

#ifdef TICKWISE_WITH_QT
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QtGlobal>

#include "chart_output.h"
#include "core/chartwin/chart_document.h"
#include "core/chartwin/chart_interaction.h"
#include "core/chartwin/indicator_request.h"
#include "core/common/case_insensitive_path.h"
#include "core/common/errors.h"
#include "core/common/program_dir.h"
#include "core/common/safe_file.h"
#include "core/common/texts.h"
#include "core/data/tc2005_server.h"
#include "core/shell/app_state.h"
#include "platform/qt_surface.h"
#endif

namespace tickwise::cli {
namespace {

// Returns the text from the last dot on, in lower case, or an empty string when there is no dot or
// the last dot lies in a folder name. For example, "a/IBM.CSV" gives ".csv" and "dir.v2/IBM" gives
// "".
std::string LowerExtension(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

#ifdef TICKWISE_WITH_QT

constexpr const char* kCmd = "render";

// An empty chart_type keeps the type from the settings. An offset of 1 shows the newest bar. The
// zoom is applied only when zoom_given is set, so the default 1 does not override the chart's own
// zoom.
struct RenderOptions {
  int width = 800, height = 600, zoom = 1;
  std::int32_t offset = 1;
  bool zoom_given = false;
  int screen_w = 1920, screen_h = 1080;
  std::optional<std::uint8_t> chart_type;
  Interval interval = Interval::Daily;
  LocaleFormat locale;
  std::vector<IndicatorRequest> requests;  // empty: the chart option's own list
  std::optional<std::string> requests_file;
  std::string home;
  SourceType source = SourceType::Ascii;
  ChartLook look = ChartLook::Classic;
};

// What to render: one chart to -o FILE, or a batch (--list FILE or a FOLDER) into --outdir.
struct RenderJob {
  bool batch = false;
  std::string ext;  // ".gif", ".bmp", ".png" or ".svg"
  std::string out_path;
  std::optional<std::string> list;
  std::string outdir;
  std::vector<std::string> sources;  // SOURCE [SOURCE2], or the FOLDER of a batch
  int jobs = 1;                      // workers of a batch
  std::optional<std::string> print;  // --print FILE.pdf: the chart's printed page
};

// Counts the messages passed on, so that a drawing-pass error makes the command fail.
class CountingSink final : public IMessageSink {
 public:
  explicit CountingSink(IMessageSink& inner) : inner_(inner) {}
  // The count is raised before passing the text on, so every message shown during a chart's
  // drawing is seen by RenderOne.
  void ShowMessage(std::string_view text) override {
    ++count;
    inner_.ShowMessage(text);
  }
  void Beep() override { inner_.Beep(); }
  // Read and compared by RenderOne; it only ever grows, so a difference between two readings
  // counts the messages in between.
  int count = 0;

 private:
  IMessageSink& inner_;
};

// Builds and draws one chart and writes it to `out_path`; a chart whose drawing pass failed is
// written only when `keep_failed_image` (what was drawn stays, as a chart window shows it).
// Messages go to standard error; nullptr when the chart failed.
std::unique_ptr<ChartDocument> RenderOne(AppState& app, const RenderOptions& options,
                                         const std::string& first, const std::string& second,
                                         const std::string& out_path, const std::string& ext,
                                         CountingSink& messages, ITc2005Server* server,
                                         bool keep_failed_image, std::ostream& errors,
                                         const std::string& print_path = {}) {
  // Only messages raised from here on mark this chart as failed. Earlier messages on a shared
  // sink, such as a requests-file warning, do not count.
  const int messages_before = messages.count;
  OpenChartArgs args;
  args.first_name = first;
  args.second_name = second;
  args.interval = options.interval;
  args.requests = options.requests;
  // With no requests given, a single source gets the price-chart request and a pair of sources
  // gets the relative-strength request.
  if (args.requests.empty())
    args.requests = {second.empty() ? kPriceChartRequest : kRelativeStrengthRequest};
  auto chart = OpenChart(app, args, messages, options.locale, server);
  if (!chart) return nullptr;

  if (options.chart_type) chart->SetChartType(*options.chart_type);
  if (options.zoom_given) chart->SetZoom(options.zoom);
  if (options.offset != 1) chart->ShowFromOffset(options.offset);
  RenderTarget target;
  target.client_width = options.width;
  target.client_height = options.height;
  target.screen_width = options.screen_w;
  target.screen_height = options.screen_h;
  target.locale = options.locale;
  target.look = options.look;
  target.make_bitmap = [](int w, int h) {
    return std::make_unique<platform::QtImageSurface>(w, h);
  };
  // A chart with no bars to draw reports the shared text on `errors` and writes no file.
  if (!chart->RenderChart(target)) {
    errors << texts::kNoBarsToDraw << "\n";
    return nullptr;
  }
  const bool failed = messages.count != messages_before;
  // A batch drops a chart that produced messages before anything is written; a single render keeps
  // going so that what was drawn is still saved.
  if (failed && !keep_failed_image) return nullptr;
  (void)ext;  // the writer takes the format from the name's extension
  // An empty out_path means no image is wanted, as in a --print-only render.
  if (!out_path.empty() && !WriteChartFile(*chart, target, out_path, messages)) {
    errors << "Can't make image of ...\n" << out_path << "\n";
    return nullptr;
  }
  if (!print_path.empty() && !PrintChartToPdf(*chart, target, print_path, messages)) return nullptr;
  // The chart is returned only when nothing was reported, so a kept failed image still makes the
  // caller fail.
  return failed ? nullptr : std::move(chart);
}

// The sources of a batch: the lines of a list file, or the files of a folder (sorted). Images in
// the folder are left out: they are what an earlier batch into the same folder wrote.
std::optional<std::vector<std::string>> BatchSources(const std::optional<std::string>& list,
                                                     const std::string& folder) {
  // List lines are kept in file order, with trailing carriage returns and spaces removed and blank
  // lines skipped. Folder entries are sorted, and entries whose type cannot be read are skipped as
  // not regular files.
  std::vector<std::string> sources;
  if (list) {
    std::ifstream in(*list);
    if (!in) return std::nullopt;
    std::string line;
    while (std::getline(in, line)) {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (!line.empty()) sources.push_back(line);
    }
    return sources;
  }
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    if (IsImageExtension(LowerExtension(it->path().string()))) continue;
    sources.push_back(it->path().string());
  }
  // An error while walking the folder drops the partial list, and the caller reports that the
  // folder cannot be read.
  if (ec) return std::nullopt;
  std::sort(sources.begin(), sources.end());
  return sources;
}

// Used only to compare names without regard to case.
std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// One image name per source, never two alike (compared without regard to case, as some file
// systems do): the source's name without extension; sources that share it keep their extension
// ("X.csv.gif", "X.txt.gif"), and names that still meet get "-2", "-3", ...
std::vector<std::string> BatchImageNames(const std::vector<std::string>& sources,
                                         const std::string& ext) {
  // Counts each lower-cased stem, then names each source. For example, "a/X.csv", "b/x.txt" and
  // "c/X.csv" with ".gif" share the stem x three times, so they become "X.csv.gif", "x.txt.gif"
  // and then "X.csv-2.gif", because the third name is already taken. An empty stem becomes
  // "chart".
  std::map<std::string, int> stems;
  auto stem_of = [](const std::string& source) {
    const std::string stem = std::filesystem::path(source).stem().string();
    return stem.empty() ? std::string("chart") : stem;
  };
  for (const std::string& source : sources) ++stems[LowerCase(stem_of(source))];
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const std::string& source : sources) {
    std::string base = stem_of(source);
    if (stems[LowerCase(base)] > 1) {
      const std::string file_name = std::filesystem::path(source).filename().string();
      if (!file_name.empty()) base = file_name;
    }
    std::string name = base + ext;
    for (int n = 2; taken.count(LowerCase(name)) != 0; ++n)
      name = base + "-" + std::to_string(n) + ext;
    taken.insert(LowerCase(name));
    names.push_back(name);
  }
  return names;
}

// -o FILE or --list/FOLDER with --outdir; an error text for a wrong combination.
std::optional<std::string> ParseJob(const Args& args, RenderJob& job) {
  // Any --list or --outdir makes the job a batch. A batch needs --outdir together with either
  // --list and no positionals or exactly one FOLDER; --format defaults to gif and --print is
  // refused. A single chart needs one or two sources and -o FILE, unless --print is given without
  // -o.
  const auto& pos = args.Positional();
  job.list = args.Get("list");
  job.print = args.Get("print");
  if (job.print && job.print->empty()) return "give the PDF file with --print FILE.pdf";
  const auto outdir = args.Get("outdir");
  job.batch = job.list.has_value() || outdir.has_value();
  job.sources = pos;
  if (job.batch) {
    if (!outdir || outdir->empty()) return "a batch (--list FILE or a FOLDER) needs --outdir DIR";
    if (job.list ? !pos.empty() : pos.size() != 1)
      return "give --list FILE or one FOLDER of sources, with --outdir DIR";
    job.outdir = *outdir;
    const std::optional<std::string> format = args.Get("format");
    job.ext = format ? "." + *format : std::string(".gif");
    if (!IsImageExtension(job.ext)) return "--format must be gif, bmp, png or svg";
    if (job.print) return "--print FILE.pdf prints one chart, not a batch";
    return std::nullopt;
  }
  if (pos.empty() || pos.size() > 2) return "give SOURCE or SOURCE SOURCE2";
  const auto out_path = args.Get("o");
  // For a print-only job, out_path and ext stay empty, so RenderOne writes no image.
  if (job.print && !out_path) return std::nullopt;  // the printed page only
  if (!out_path || out_path->empty()) return "give the image file with -o FILE";
  job.out_path = *out_path;
  job.ext = LowerExtension(*out_path);
  if (!IsImageExtension(job.ext)) return "the image file must end in .gif, .bmp, .png or .svg";
  return std::nullopt;
}

// --width, --height, --zoom, --offset, --screen, --chart and --look.
std::optional<std::string> ParseLook(const Args& args, RenderOptions& options) {
  // An option that is absent leaves the default in place and passes. A present value must parse as
  // a whole number within [lo, hi]; it is then cast to the type of `out`.
  auto whole_option = [&](const char* name, long long lo, long long hi, auto& out) {
    if (auto text = args.Get(name)) {
      const auto value = ParseWhole(*text);
      if (!value || *value < lo || *value > hi) return false;
      out = static_cast<std::remove_reference_t<decltype(out)>>(*value);
    }
    return true;
  };
  if (!whole_option("width", 150, 16000, options.width))
    return "--width must be a whole number from 150 to 16000";
  if (!whole_option("height", 100, 16000, options.height))
    return "--height must be a whole number from 100 to 16000";
  if (!whole_option("zoom", 1, 3, options.zoom)) return "--zoom must be 1, 2 or 3";
  options.zoom_given = args.Get("zoom").has_value();
  if (!whole_option("offset", 1, 1000000000, options.offset))
    return "--offset must be a bar offset of 1 or more";
  if (auto text = args.Get("screen")) {
    const auto size = ParseWholeSize(*text);
    if (!size || size->width < 1 || size->height < 1 || size->width > 100000 ||
        size->height > 100000)
      return "--screen must be WxH, for example 1920x1080";
    options.screen_w = static_cast<int>(size->width);
    options.screen_h = static_cast<int>(size->height);
  }
  if (auto text = args.Get("chart")) {
    static const char* const kTypes[] = {"line", "hl", "hlc", "ohlc", "candle"};
    // The chart type is the index in kTypes, so line is 0 and candle is 4.
    for (std::uint8_t t = 0; t < 5; ++t)
      if (*text == kTypes[t]) options.chart_type = t;
    if (!options.chart_type) return "--chart must be line, hl, hlc, ohlc or candle";
  }
  if (auto text = args.Get("look")) {
    const auto look = ChartLookFromName(*text);
    if (!look) return "--look must be classic or modern";
    options.look = *look;
  }
  return std::nullopt;
}

// --indicator KIND[:PANE] (the panes by the chart's own policy) or --requests FILE.
std::optional<std::string> ParseIndicators(const Args& args, RenderOptions& options) {
  // Each KIND must lie from 1 to kIndicatorKindCount. A PANE from 0 to 8 is allowed only for
  // oscillator kinds. An empty result from RequestsForIndicators means the indicators need more
  // panes than a chart has.
  std::vector<KindAndPane> indicators;
  for (const std::string& text : args.GetAll("indicator")) {
    KindAndPane indicator;
    const auto colon = text.find(':');
    const auto kind = ParseWhole(text.substr(0, colon));
    if (!kind || *kind < 1 || *kind > kIndicatorKindCount)
      return "--indicator " + text + ": the kind must be from 1 to 30";
    indicator.kind = static_cast<int>(*kind);
    if (colon != std::string::npos) {
      const auto pane = ParseWhole(text.substr(colon + 1));
      if (!pane || *pane < 0 || *pane > 8)
        return "--indicator " + text + ": the pane must be from 0 to 8";
      if (!IsOscillatorKind(indicator.kind))
        return "--indicator " + text + ": overlays share the price pane";
      indicator.pane = static_cast<std::uint8_t>(*pane);
    }
    indicators.push_back(indicator);
  }
  options.requests_file = args.Get("requests");
  // --requests and --indicator cannot be combined.
  if (options.requests_file && !indicators.empty())
    return "give either --requests FILE or --indicator options";
  if (indicators.empty()) return std::nullopt;
  options.requests = RequestsForIndicators(indicators);
  if (options.requests.empty())
    return "a chart has room for at most three indicator panes (kinds 13 to 30)";
  return std::nullopt;
}

// Reads --requests FILE as the chart option "Price chart + saved oscillators" reads Osc_List.osl.
void ReadRequestsFile(RenderOptions& options, IMessageSink& messages) {
  // Runs after the AppState and any server connection exist, so a failed read is reported through
  // the run's sink. It happens before RenderOne records its message count, so that report does not
  // fail the chart. An unreadable or empty file falls back to the price-chart request.
  if (!options.requests_file) return;
  try {
    options.requests = ReadIndicatorRequests(*options.requests_file);
  } catch (const EInOutError&) {
    messages.ShowMessage(
        "No Chart/Oscillator list has been saved.\r\nDraw chart with oscillators, then hit "
        "Save Osc button.");
  }
  if (options.requests.empty()) options.requests = {kPriceChartRequest};
}

int RenderSingle(AppState& app, const RenderOptions& options, const RenderJob& job,
                 CountingSink& messages, ITc2005Server* server) {
  // A failed drawing pass still writes the image (keep_failed_image) but returns 1. The printed
  // scale_x is PriceRight() minus 4.
  const std::string second = job.sources.size() > 1 ? job.sources[1] : std::string();
  auto chart =
      RenderOne(app, options, job.sources[0], second, job.out_path, job.ext, messages, server,
                /*keep_failed_image=*/true, std::cerr, job.print.value_or(std::string()));
  if (!chart) return 1;
  std::cout << "bar_spacing=" << chart->BarSpacing() << " visible_bars=" << chart->VisibleBars()
            << " scale_x=" << chart->PriceRight() - 4 << " date_label_y=" << chart->DateLabelY()
            << " chart_type=" << static_cast<int>(chart->PriceChartType()) << "\n";
  return 0;
}

int RenderBatch(AppState& app, const RenderOptions& options, const RenderJob& job,
                ITc2005Server* server) {
  // For a list the folder stays empty; BatchSources then uses only the list.
  const std::string folder = job.list ? std::string() : job.sources[0];
  const auto sources = BatchSources(job.list, folder);
  if (!sources) {
    std::cerr << "Error: cannot read " << (job.list ? *job.list : folder) << "\n";
    return 1;
  }
  const std::vector<std::string> names = BatchImageNames(*sources, job.ext);
  // One connection to the TC2005 server serves one chart at a time.
  const int jobs = static_cast<int>(std::min<std::size_t>(
      server ? 1 : static_cast<std::size_t>(job.jobs), std::max<std::size_t>(sources->size(), 1)));
  std::vector<std::unique_ptr<BatchWorker>> workers;
  try {
    EnsureDirectory(job.outdir);
    workers = MakeBatchWorkers(app, jobs);
    // Fonts are prepared only when more than one worker draws at a time.
    if (jobs > 1) PrepareFontsForWorkers();
  } catch (const EInOutError& error) {
    std::cerr << "Error: " << error.what() << "\n";
    return 1;
  }
  // Each source's log and result are stored at its index. The second callback prints them and
  // counts them, so the per-chart output is not mixed between workers.
  struct Outcome {
    bool drawn = false;
    std::string log;  // what the chart said, in the order said
  };
  std::vector<Outcome> outcomes(sources->size());
  int drawn = 0, failed = 0;
  const auto start = std::chrono::steady_clock::now();
  // The images' folder is synced once, after the last image, not after each (within the time),
  // and the images' data in groups (each image renamed only after its data is on the disk).
  // Temporary images of an earlier batch that was killed go first.
  DeleteAbandonedPartFiles(job.outdir);
  std::optional<BatchedFolderSync> sync_folders_once(std::in_place);
  std::optional<BatchedReplacements> batched_images(std::in_place, job.outdir);
  RunOrdered(
      sources->size(), jobs,
      [&](int w, std::size_t i) {
        BatchWorker& worker = *workers[static_cast<std::size_t>(w)];
        std::ostringstream log;
        // The worker's sink writes into this chart's log only while the chart is drawn. It is
        // cleared afterwards so that nothing is written to the stream once the stream is gone.
        worker.messages.log = &log;
        CountingSink messages(worker.messages);
        // Only charts drawn without a failure are written, so the count is the images made.
        outcomes[i].drawn = RenderOne(*worker.app, options, (*sources)[i], std::string(),
                                      JoinPath(job.outdir, names[i]), job.ext, messages, server,
                                      /*keep_failed_image=*/false, log) != nullptr;
        worker.messages.log = nullptr;
        outcomes[i].log = log.str();
      },
      [&](std::size_t i) {
        std::cerr << outcomes[i].log;
        if (outcomes[i].drawn) {
          ++drawn;
        } else {
          ++failed;
          std::cerr << "Not drawn: " << (*sources)[i] << "\n";
        }
        outcomes[i].log.clear();
      });
  // Flush returns the images whose data could not be stored; each one moves from drawn to failed.
  for (const std::string& image : batched_images->Flush()) {
    std::cerr << "Error: " << texts::kCannotWriteFile << image << "\"\n";
    --drawn;
    ++failed;
  }
  // The batched writes and the folder sync are finished before the clock is read, so the rate
  // includes that disk work.
  batched_images.reset();
  sync_folders_once.reset();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char rate[64];
  // With no measurable time, the rate is printed as 0 instead of dividing by zero.
  std::snprintf(rate, sizeof rate, "%.1f", seconds > 0 ? drawn / seconds : 0.0);
  std::cout << drawn << " charts drawn, " << failed << " not drawn, in " << seconds
            << " s: " << rate << " charts per second\n";
  return failed == 0 ? 0 : 1;
}

// The TC2005 server source: one connection for the whole run, as the program keeps it, closed
// when the run ends.
struct ServerForRun {
  // The destructor closes the connection on every return path from RunRender. Server() returns
  // nullptr when no connection was made, as for file sources.
  std::unique_ptr<TcServerConnection> connection;
  ~ServerForRun() {
    if (connection) connection->CloseDown();
  }
  ITc2005Server* Server() const { return connection ? connection->Server() : nullptr; }
};

int RunRender(const std::vector<std::string>& argv) {
  // The offscreen Qt application is kept for the whole command, so the image surfaces can be
  // created.
  const auto qt_app = StartOffscreenQt();
  Args args(argv);
  if (auto unknown = args.Unknown({"o",      "width",  "height",   "chart",       "indicator",
                                   "zoom",   "offset", "screen",   "date-format", "decimal",
                                   "source", "home",   "interval", "requests",    "list",
                                   "outdir", "format", "look",     "jobs",        "print"});
      !unknown.empty())
    return UsageError(kCmd, "unknown option " + unknown[0]);
  RenderJob job;
  RenderOptions options;
  // All options are parsed and checked before the AppState is built, so a usage error returns
  // before the home folder is used.
  if (auto error = ParseJob(args, job)) return UsageError(kCmd, *error);
  if (auto jobs = JobsFromText(args.Get("jobs"), kCmd))
    job.jobs = *jobs;
  else
    return 2;
  if (auto error = ParseLook(args, options)) return UsageError(kCmd, *error);
  auto interval = IntervalFromArgs(args, kCmd);
  if (!interval) return 2;
  options.interval = *interval;
  if (auto error = ParseIndicators(args, options)) return UsageError(kCmd, *error);
  auto type = SourceFromArgs(args, kCmd);
  if (!type) return 2;
  options.source = *type;
  options.locale = LocaleFromArgs(args);
  // --home overrides the default program folder whose settings files are used.
  options.home = args.Get("home").value_or(DefaultProgramDir());

  StderrMessageSink stderr_messages;
  CountingSink messages(stderr_messages);
  std::unique_ptr<AppState> app;
  try {
    app = std::make_unique<AppState>(options.home, messages);
  } catch (const EInOutError& error) {
    std::cerr << "Error: " << error.what() << "\n";
    return 1;
  }
  // The source kind is set on the shared state before any chart is opened.
  app->Source = options.source;
  ServerForRun server;
  // A server source needs its connection before any chart is built; if the connection fails, the
  // command shows a message and returns 1.
  if (options.source == SourceType::Tc2005Server) {
    server.connection = ConnectTcServer(messages);
    if (!server.connection) {
      messages.ShowMessage(texts::kTcCantConnect);
      return 1;
    }
  }
  ReadRequestsFile(options, messages);
  return job.batch ? RenderBatch(*app, options, job, server.Server())
                   : RenderSingle(*app, options, job, messages, server.Server());
}

#else

// Builds without Qt have no drawing surface, so the command always fails with 1.
int RunRender(const std::vector<std::string>&) {
  std::cerr << "tickwise-cli render: this build has no drawing surface (built without Qt).\n";
  return 1;
}

#endif

const Registrar kRender{{
    "render",
    "render SOURCE [SOURCE2] (-o FILE | --print FILE.pdf) | render (--list FILE | FOLDER) "
    "--outdir DIR [--format gif] [--jobs N] "
    "[--home DIR] [--source ascii] [--interval daily] [--requests FILE | --indicator "
    "KIND[:PANE]...] [--width W] [--height H] [--chart line|hl|hlc|ohlc|candle] [--zoom 1|2|3] "
    "[--offset N] [--screen WxH] [--look classic|modern] [--date-format P] [--decimal SEP]",
    "Builds the chart of SOURCE (or the relative-strength chart SOURCE / SOURCE2) exactly as a\n"
    "chart window does: the reader of --source, the interval conversion, the settings file the\n"
    "home's settings index names (else Defaults.prm) and the request list; draws it offscreen\n"
    "and writes FILE by its extension: .gif (GIF87a), .bmp (24-bit), .png (palette PNG) or .svg\n"
    "(the chart drawn once more as vector graphics). --print FILE.pdf draws the chart as printing\n"
    "draws it, on one landscape page of a PDF file (with or without -o). Prints\n"
    "'bar_spacing=B visible_bars=V scale_x=X date_label_y=Y chart_type=T'. A chart that cannot\n"
    "be built or drawn prints its message on standard error and exits with 1.\n"
    "Batch: --list FILE (one source per line) or a FOLDER (every file in it) draws one image per\n"
    "source into --outdir DIR (named after the source, --format gif|bmp|png|svg) in one process,\n"
    "the way a user walks a symbol list, and ends with the charts per second. --jobs N charts are\n"
    "drawn at a time (default: one per core); the images and the report are those of one job.\n"
    "--home       the program folder whose PrmsList.Lst and .prm files are used (default\n"
    "             $TICKWISE_HOME, else ~/.local/share/tickwise); a new one gets Defaults.prm\n"
    "--interval   daily (default), weekly or monthly\n"
    "--requests   a saved indicator list (the 2-byte records of Osc_List.osl), read as the\n"
    "             chart option \"Price chart + saved oscillators\" reads it\n"
    "--indicator  adds indicator KIND (1..30) in the order given; overlays (1..12) share the\n"
    "             price pane; oscillators without a PANE get pane 4 (one), 5 and 4 (two) or\n"
    "             8, 7 and 6 (three); at most three oscillators. Without --indicator and\n"
    "             --requests the chart is a price chart {0, 1} ({0, 0} for SOURCE / SOURCE2)\n"
    "--width, --height  image size (default 800 x 600; at least 150 x 100)\n"
    "--chart      chart type (default: the settings' type, adapted to the series' fields)\n"
    "--zoom       expand level 1 (most compressed) to 3\n"
    "--offset     bars back from the newest record (1 shows the newest)\n"
    "--screen     the screen size the layout refers to (default 1920x1080)\n"
    "--look       classic (default: sharp pixels, the chart colours) or modern (smoothed lines\n"
    "             and text, light background, pane separators, faint price grid); same layout\n"
    "--date-format, --decimal, --source   as for 'read'",
    RunRender,
}};

}  // namespace
}  // namespace tickwise::cli
