#include "cli_support.h"

#include <cstdio>
#include <filesystem>

#include "core/chartwin/convert_interval.h"
#include "core/common/errors.h"
#include "core/common/texts.h"
#include "core/data/data_file.h"
#include "core/data/src_file_reader.h"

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
  if (auto p = args.Get("date-format")) locale.ShortDatePattern = *p;
  if (auto d = args.Get("decimal"); d && !d->empty()) locale.DecimalSeparator = (*d)[0];
  return locale;
}

std::optional<SourceType> SourceFromArgs(const Args& args, const std::string& command) {
  const std::string name = args.Get("source").value_or("ascii");
  if (name == "ascii") return SourceType::Ascii;
  if (name == "metastock") return SourceType::MetaStock;
  if (name == "tc2000") return SourceType::Tc2000v3;
  if (name == "csi") return SourceType::Csi;
  if (name == "server") return SourceType::Tc2005Server;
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
    ~CloseAtEnd() {
      if (c) c->CloseDown();
    }
  } close_at_end{connection.get()};
  ReaderContext context{temp_names, messages, locale, server};
  auto reader = CreateReader(type, context);
  if (!reader) {
    std::cerr << "The source type " << SourceTypeName(type) << " cannot be read here.\n";
    return nullptr;
  }
  if (source2.empty())
    reader->Load(source);
  else
    reader->LoadRatio(source, source2);
  if (!reader->Succeeded()) {
    DeleteFileQuietly(reader->DataFile);
    std::string text(texts::kCantDigest);
    text += std::filesystem::path(source).filename().string() + " " +
            std::filesystem::path(source2).filename().string();
    messages.ShowMessage(text);
    return nullptr;
  }
  auto series = std::make_unique<LoadedSeries>();
  series->data_file = reader->DataFile;
  series->title = reader->Title;
  series->format = reader->Format;
  series->count = reader->Count;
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
  if (interval == Interval::Daily) return true;
  try {
    const std::string converted = ConvertInterval(series.data_file, interval, temp_names);
    DeleteFileQuietly(series.data_file);
    series.data_file = converted;
  } catch (const EInOutError& error) {
    messages.ShowMessage(error.what());
    return false;
  }
  series.count = static_cast<std::int32_t>(DataFileCount(series.data_file));
  if (series.count <= 0) {
    std::cerr << "No finished " << (interval == Interval::Weekly ? "week" : "month")
              << " in the series.\n";
    return false;
  }
  return true;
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
  if (!connection->Connect()) return nullptr;
  return connection;
}

std::string FormatValue(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

}  // namespace tickwise::cli
