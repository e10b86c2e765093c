// tickwise-cli calc: computes one indicator over a series the way a chart does and prints the
// buffer slots.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>

#include "cli_command.h"
#include "cli_support.h"
#include "core/common/errors.h"
#include "core/common/program_dir.h"
#include "core/common/text_convert.h"
#include "core/common/texts.h"
#include "core/data/data_file.h"
#include "core/data/price_window.h"
#include "core/indicators/checked_math.h"
#include "core/indicators/indicator_factory.h"
#include "core/indicators/osc_calc.h"
#include "core/shell/temp_file_area.h"

namespace tickwise::cli {
namespace {

// Reads in the classic locale so '.' is always the decimal point, and the whole text must be
// consumed: "2.5" passes, while "2.5x", "2.5 " and "" fail.
std::optional<float> ParseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  if (in.fail() || !in.eof()) return std::nullopt;
  // Indicator parameters are set as floats, so the double goes through SaturateToSingle first.
  return SaturateToSingle(v);
}

// Only "0" and "1" are switches; "true" or "yes" are rejected.
std::optional<bool> ParseFlag(const std::string& text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

int RunCalc(const std::vector<std::string>& argv) {
  Args args(argv);
  // No flags are named, so every option here takes a value.
  if (auto unknown = args.Unknown({"kind", "params", "lines", "price", "relaxed", "recycle",
                                   "display", "interval", "source", "date-format", "decimal"});
      !unknown.empty())
    return UsageError("calc", "unknown option " + unknown[0]);
  if (args.Positional().size() != 1) return UsageError("calc", "give one SOURCE");

  const auto kind_text = args.Get("kind");
  const auto kind = kind_text ? ParseWhole(*kind_text) : std::nullopt;
  // The range is checked before the cast, so CreateIndicator only sees kinds inside the enum's
  // span.
  if (!kind || *kind < 1 || *kind > kIndicatorKindCount)
    return UsageError("calc", "--kind must be an indicator kind from 1 to 30");
  auto indicator = CreateIndicator(static_cast<IndicatorKind>(*kind));
  // The factory can still return null for a kind inside the range.
  if (!indicator)
    return UsageError("calc", "indicator kind " + std::to_string(*kind) + " is not available");

  if (auto text = args.Get("params")) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(*text);
    while (std::getline(in, part, ',')) parts.push_back(part);
    if (parts.empty() || parts.size() > 4)
      return UsageError("calc", "--params takes one to four numbers separated by commas");
    for (std::size_t k = 0; k < parts.size(); ++k) {
      const auto value = ParseNumber(parts[k]);
      if (!value) return UsageError("calc", "--params: '" + parts[k] + "' is not a number");
      // A part's position in the list is its parameter index, so "--params 14,3" sets parameters 0
      // and 1 and leaves the rest at the factory settings.
      indicator->SetParam(static_cast<int>(k), *value);
    }
  }
  if (auto text = args.Get("lines")) {
    const auto lines = ParseWhole(*text);
    if (!lines || *lines < 1 || *lines > 3) return UsageError("calc", "--lines must be 1, 2 or 3");
    indicator->SetNumLines(static_cast<std::int32_t>(*lines));
  }
  if (auto text = args.Get("price")) {
    if (*text == "high")
      indicator->PriceField = kPriceHigh;
    else if (*text == "low")
      indicator->PriceField = kPriceLow;
    else if (*text == "close")
      indicator->PriceField = kPriceClose;
    else
      return UsageError("calc", "--price must be high, low or close");
  }
  // Both switches share one parse and message; the conditional then picks which member is
  // assigned.
  for (const char* name : {"relaxed", "recycle"}) {
    if (auto text = args.Get(name)) {
      const auto flag = ParseFlag(*text);
      if (!flag) return UsageError("calc", std::string("--") + name + " must be 0 or 1");
      (std::string(name) == "relaxed" ? indicator->Relaxed : indicator->Recycle) = *flag;
    }
  }
  // 200 displayed bars unless --display says otherwise, matching the help text.
  std::int32_t display = 200;
  if (auto text = args.Get("display")) {
    const auto value = ParseWhole(*text);
    if (!value || *value < 0 || *value > kPriceWindowSlots)
      return UsageError("calc", "--display must be a bar count from 0 to 512");
    display = static_cast<std::int32_t>(*value);
  }
  auto chart_interval = IntervalFromArgs(args, "calc");
  if (!chart_interval) return 2;
  // The computation setup takes the interval as its byte value.
  const auto interval = static_cast<std::uint8_t>(*chart_interval);
  auto type = SourceFromArgs(args, "calc");
  if (!type) return 2;

  // The program folder is created if missing, and the temporary data files are named inside it.
  const std::string home = DefaultProgramDir();
  EnsureDirectory(home);
  TempFileArea temp_files(home);
  StderrMessageSink messages;
  auto series = LoadSeries(*type, args.Positional()[0], std::string(), LocaleFromArgs(args),
                           temp_files.Names(), messages);
  if (!series) return 1;
  // The conversion runs for every interval, and its result alone decides whether to go on.
  if (!ConvertSeriesInterval(*series, *chart_interval, temp_files.Names(), messages)) return 1;

  auto window = std::make_unique<PriceWindow>();
  {
    DataFileReader file(series->data_file);
    if (!LoadPriceWindow(file, 1, *window, messages)) return 1;
  }
  const std::int32_t bar_count = CountLoadedBars(*window);

  // As the renderer prepares an indicator before its computation.
  const auto buffer = PrepareCalc(*indicator, CalcSetup{.bar_count = bar_count,
                                                        .display_count = display,
                                                        .data_format = series->format,
                                                        .interval = interval});
  // A null buffer means the preparation could not get its memory.
  if (!buffer) {
    std::cerr << texts::kMemoryProblem << "\n";
    return 1;
  }
  CalcContext context(&messages);
  // Calc sets the shortfall; a negative value means the series is too short for the window,
  // reported below.
  std::int32_t shortfall = 0;
  try {
    // A math error during the computation ends the command with its message instead of printing
    // values.
    indicator->Calc(*window, *buffer, shortfall, context);
  } catch (const EMathError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  if (shortfall < 0) {
    std::cerr << texts::kOscTooLarge << "\n";
    return 1;
  }

  const std::int32_t first_bar = indicator->FirstBar();
  std::string out = "# kind=" + std::to_string(*kind) + " shortfall=" + std::to_string(shortfall) +
                    " display=" + std::to_string(indicator->DisplayCount) +
                    " firstbar=" + std::to_string(first_bar) +
                    " barcount=" + std::to_string(bar_count) + "\n";
  out += "slot,date,v0,v1,v2,v3\n";
  // The listing starts one slot before the first computed bar; with firstbar 20, for example,
  // slots 19 to the last slot are printed.
  for (std::int32_t slot = first_bar - 1; slot < kPriceWindowSlots; ++slot) {
    const double date = (*window)[static_cast<std::size_t>(slot)].Date;
    // A slot whose date is 0 holds no record and gets an empty date field.
    out += std::to_string(slot) + ',' + (date == 0 ? std::string() : FormatIsoDate(date));
    // Every buffer value of the slot follows, in the order of the v0 to v3 header.
    for (float v : (*buffer)[static_cast<std::size_t>(slot)]) out += ',' + FormatValue(v);
    out += '\n';
  }
  // The report is written in one call, and a short write turns into exit code 1.
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}

// Built at namespace scope, so the command is in the registry before main runs.
const Registrar kCalc{{
    "calc",
    "calc --kind K [--params a,b,c,d] [--lines N] [--price high|low|close] [--relaxed 0|1] "
    "[--recycle 0|1] [--display D] [--interval daily|weekly|monthly] [--source ascii] SOURCE",
    "Loads SOURCE as 'read' does, fills the 512-slot price window with the newest 511 records\n"
    "(record 0 of the data file is never shown), creates indicator kind K (1..30) with its\n"
    "factory settings changed by the options given, sets the displayed bar count to D\n"
    "(default 200), runs the computation and prints\n"
    "'# kind=K shortfall=S display=D firstbar=F barcount=B', a CSV header\n"
    "'slot,date,v0,v1,v2,v3' and one line per slot from F - 1 to 511 (date empty for the empty\n"
    "slot). An indicator that needs more bars than a window holds prints\n"
    "\"Oscillator value too large for data.\" on standard error and exits with 1.\n"
    "--params    up to four parameter values in order (lengths, factors)\n"
    "--lines     number of lines (kinds 1, 2, 3 and 9 compute one per length)\n"
    "--price     the price read by one-price kinds (default close)\n"
    "--relaxed, --recycle   the countdown switches of kinds 5 and 6\n"
    "--interval  daily (default), weekly or monthly: the series is converted as a chart\n"
    "            converts it before the computation\n"
    "--source, --date-format, --decimal   as for 'read'",
    RunCalc,
}};

}  // namespace
}  // namespace tickwise::cli
