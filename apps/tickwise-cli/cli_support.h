// Pieces several subcommands share: the message sink of the tool, locale options, source types,
// and the loading of a series as a chart does it.
#pragma once

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli_command.h"
#include "core/common/locale_format.h"
#include "core/common/message_sink.h"
#include "core/data/price_rec.h"
#include "core/data/reader_factory.h"
#include "core/data/tc2005_server.h"
#include "core/data/temp_names.h"

namespace tickwise::cli {

// Messages of the core go to standard error, one per line, line breaks kept.
class StderrMessageSink final : public IMessageSink {
 public:
  void ShowMessage(std::string_view text) override;
  void Beep() override {}
};

// --date-format and --decimal; the defaults are M/d/yyyy and '.'.
LocaleFormat LocaleFromArgs(const Args& args);
// --source ascii|metastock|tc2000|csi|server; nullopt (after a message) for an unknown name.
std::optional<SourceType> SourceFromArgs(const Args& args, const std::string& command);

// A loaded series: the data file (deleted with the object), its title, format and count.
struct LoadedSeries {
  std::string data_file;
  std::string title;
  DataFormat format = dfNone;
  std::int32_t count = 0;
  ~LoadedSeries();
};

// Loads SOURCE (or SOURCE / SOURCE2) through the reader of `type` into the program folder.
// Prints the failure message to standard error and returns nullptr when the load fails.
// The TC2005 server source uses `server`, or when none is given connects for this load alone
// (with the connection messages of the program).
std::unique_ptr<LoadedSeries> LoadSeries(SourceType type, const std::string& source,
                                         const std::string& source2, const LocaleFormat& locale,
                                         TempNameService& temp_names, IMessageSink& messages,
                                         ITc2005Server* server = nullptr);

// Connects to the TC2005 server on the session bus as the program does, showing its messages;
// nullptr after "Unable to connect to TC2005 server." (or when built without Qt). Call
// CloseDown on the result when done.
std::unique_ptr<TcServerConnection> ConnectTcServer(IMessageSink& messages);

// --interval daily|weekly|monthly (default daily); nullopt (after a message) for another name.
std::optional<Interval> IntervalFromArgs(const Args& args, const std::string& command);
// Converts a loaded daily series to weekly or monthly bars exactly as a chart does; the daily
// file is deleted. False (after a message) when the conversion fails or leaves no bar.
bool ConvertSeriesInterval(LoadedSeries& series, Interval interval, TempNameService& temp_names,
                           IMessageSink& messages);

// A whole number from an option, or nullopt when the text is not one.
std::optional<long long> ParseWhole(const std::string& text);

// "WxH" (or "WXH") as two whole numbers, or nullopt when the text is not of that form.
struct WholeSize {
  long long width = 0;
  long long height = 0;
};
std::optional<WholeSize> ParseWholeSize(const std::string& text);

// "%.9g" of a value.
std::string FormatValue(double v);

}  // namespace tickwise::cli
