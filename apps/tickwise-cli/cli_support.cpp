/*
 * Implements the pieces the subcommands share: the stderr message sink, readers for the locale,
 * source and interval options, loading and interval conversion of a series, and small number
 * parsers. LoadSeries and ConvertSeriesInterval go through the chart's own read and convert
 * functions. They pass ownership of the temporary data file along the way. LoadedSeries deletes
 * whatever data_file names when it is destroyed, so the conversion clears the name before handing
 * the file over and stores the result back. The option readers report a bad value through
 * UsageError and return nullopt, leaving the exit code to the caller.
 */
#include "cli_support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/chartwin/chart_document.h"
#include "core/common/errors.h"
#include "core/common/texts.h"
#include "core/data/data_file.h"

#if TICKWISE_WITH_QT
#include "platform/tc2005_dbus_client.h"
#endif

namespace tickwise::cli {

void StderrMessageSink::ShowMessage(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The program's own line breaks "\r\n", "\n\r" and "\r" become plain line ends.
    if (text[i] == '\r') {
      out += '\n';
      // Each pair counts as one break: "a\r\nb" and "a\n\rb" both give "a\nb", while "a\r\rb"
      // gives two line ends.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\r') ++i;
    } else {
      out += text[i];
    }
  }
  std::cerr << out << "\n";
}

LocaleFormat LocaleFromArgs(const Args& args) {
  LocaleFormat locale;
  // The pattern text is taken as given, with no check.
  if (auto p = args.Get("date-format")) locale.ShortDatePattern = *p;
  // Only the first character of --decimal counts, and an empty value keeps the default separator.
  if (auto d = args.Get("decimal"); d && !d->empty()) locale.DecimalSeparator = (*d)[0];
  return locale;
}

std::optional<SourceType> SourceFromArgs(const Args& args, const std::string& command) {
  // Without --source the series is read as ascii.
  const std::string name = args.Get("source").value_or("ascii");
  if (name == "ascii") return SourceType::Ascii;
  if (name == "metastock") return SourceType::MetaStock;
  if (name == "tc2000") return SourceType::Tc2000v3;
  if (name == "csi") return SourceType::Csi;
  if (name == "server") return SourceType::Tc2005Server;
  // UsageError's exit code is dropped here; callers turn nullopt into 2 themselves.
  UsageError(command, "unknown source \"" + name + "\" (ascii, metastock, tc2000, csi, server)");
  return std::nullopt;
}

LoadedSeries::~LoadedSeries() {
  DeleteFileQuietly(data_file);
}

std::unique_ptr<LoadedSeries> LoadSeries(SourceType type, const std::string& source,
                                         const std::string& source2, const LocaleFormat& locale,
                                         TempNameService& temp_names, IMessageSink& messages,
                                         ITc2005Server* server) {
  std::unique_ptr<TcServerConnection> connection;
  // A server passed in is used as is and never closed here; only a connection made for this load
  // is closed.
  if (type == SourceType::Tc2005Server && server == nullptr) {
    connection = ConnectTcServer(messages);
    if (!connection) {
      messages.ShowMessage(texts::kTcCantConnect);
      return nullptr;
    }
    server = connection->Server();
  }
  // The program closes its connection at close-down; for the tool that is after this load.
  struct CloseAtEnd {
    TcServerConnection* c;
    // Runs on every return below, the failed read included; with a caller's server the pointer is
    // null and nothing is closed.
    ~CloseAtEnd() {
      if (c) c->CloseDown();
    }
  } close_at_end{connection.get()};
  // The same reading steps as a chart's.
  auto read = ReadChartSeries(type, source, source2, temp_names, messages, locale, server);
  if (!read) return nullptr;
  auto series = std::make_unique<LoadedSeries>();
  series->data_file = read->data_file;
  series->title = read->title;
  series->format = read->format;
  // The reader's count is narrowed to 32 bits.
  series->count = static_cast<std::int32_t>(read->count);
  return series;
}

std::optional<Interval> IntervalFromArgs(const Args& args, const std::string& command) {
  const std::string name = args.Get("interval").value_or("daily");
  if (name == "daily") return Interval::Daily;
  if (name == "weekly") return Interval::Weekly;
  if (name == "monthly") return Interval::Monthly;
  UsageError(command, "unknown interval \"" + name + "\" (daily, weekly, monthly)");
  return std::nullopt;
}

bool ConvertSeriesInterval(LoadedSeries& series, Interval interval, TempNameService& temp_names,
                           IMessageSink& messages) {
  ChartSeries chart_series;
  chart_series.data_file = series.data_file;
  chart_series.title = series.title;
  chart_series.format = series.format;
  chart_series.count = series.count;
  // Clearing the name first keeps the destructor from deleting a file the conversion may already
  // have removed or replaced.
  series.data_file.clear();  // the conversion owns it now and deletes it when done
  const ConvertOutcome outcome = ConvertChartSeries(chart_series, interval, temp_names, messages);
  // Whatever name the conversion left becomes the series' file again, so it is still deleted along
  // with the series.
  series.data_file = chart_series.data_file;
  series.count = static_cast<std::int32_t>(chart_series.count);
  // Only this outcome prints here; any other failure relies on what the conversion itself showed.
  if (outcome == ConvertOutcome::NoFinishedBar)
    std::cerr << "No finished " << (interval == Interval::Weekly ? "week" : "month")
              << " in the series.\n";
  return outcome == ConvertOutcome::Converted;
}

std::unique_ptr<TcServerConnection> ConnectTcServer(IMessageSink& messages) {
  auto connection = std::make_unique<TcServerConnection>(
      []() -> std::unique_ptr<ITc2005Server> {
#if TICKWISE_WITH_QT
        return CreateDbusTc2005Server();
#else
        throw ETcServerError("This build has no D-Bus support");
#endif
      },
      messages);
  // A failed connection is dropped, and the caller shows its own message (LoadSeries shows
  // kTcCantConnect).
  if (!connection->Connect()) return nullptr;
  return connection;
}

std::optional<long long> ParseWhole(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // Reset so that an ERANGE left by an earlier call cannot reject a good number.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be digits after what strtoll skips (leading spaces, a sign): "12" gives
  // 12, while "12x" and out-of-range values give nullopt.
  if (*end != '\0' || errno != 0) return std::nullopt;
  return v;
}

std::optional<WholeSize> ParseWholeSize(const std::string& text) {
  // The first x or X splits: "800x600" gives 800 and 600, "800x600x2" fails because "600x2" is not
  // whole, and "-5x3" parses, so ranges are the caller's check.
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  const auto width = ParseWhole(text.substr(0, x));
  const auto height = ParseWhole(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return WholeSize{*width, *height};
}

std::string FormatValue(double v) {
  char buf[64];
  // Nine significant digits tell every float apart; for example 0.1f prints as 0.100000001.
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace tickwise::cli
