// tickwise-cli read: loads a source through its reader and prints the records of the data file.
#include <cstdio>
#include <iostream>

#include "cli_command.h"
#include "cli_support.h"
#include "core/common/text_convert.h"
#include "core/data/data_file.h"
#include "core/common/program_dir.h"
#include "core/shell/temp_file_area.h"

namespace tickwise::cli {
namespace {

// Returns 2 for a usage error (unknown option, wrong number of sources, bad --source or
// --interval). Returns 1 when the series cannot be loaded or converted, or when standard output
// takes a short write. Returns 0 otherwise.
int RunRead(const std::vector<std::string>& argv) {
  Args args(argv);
  if (auto unknown = args.Unknown({"source", "date-format", "decimal", "interval"});
      !unknown.empty())
    return UsageError("read", "unknown option " + unknown[0]);
  const auto& pos = args.Positional();
  if (pos.empty() || pos.size() > 2) return UsageError("read", "give SOURCE or SOURCE SOURCE2");
  auto type = SourceFromArgs(args, "read");
  if (!type) return 2;
  auto interval = IntervalFromArgs(args, "read");
  if (!interval) return 2;

  // The temporary file area in the program folder stays alive until the function returns. This
  // covers the loading, the interval conversion and the reading of series->data_file below.
  const std::string home = DefaultProgramDir();
  EnsureDirectory(home);
  TempFileArea temp_files(home);
  StderrMessageSink messages;
  // With one positional argument the second source is an empty string, so a plain series is loaded
  // rather than a relative-strength one.
  auto series = LoadSeries(*type, pos[0], pos.size() > 1 ? pos[1] : std::string(),
                           LocaleFromArgs(args), temp_files.Names(), messages);
  if (!series) return 1;
  // The interval conversion is applied to *series in place, so the reader below sees the weekly or
  // monthly records.
  if (!ConvertSeriesInterval(*series, *interval, temp_files.Names(), messages)) return 1;

  // The reader works on the data file the loader produced, not on SOURCE itself.
  DataFileReader reader(series->data_file);
  std::string out;
  out.reserve(1 << 16);
  out += "# title=" + series->title + " format=" + std::to_string(series->format) +
         " count=" + std::to_string(series->count) + "\n";
  out += "date,open,high,low,close,volume,openint,tcbop,tcms\n";
  // Records are fetched in blocks of at most 4096 into one reused buffer. For example, 10000
  // records are read as 4096, 4096 and 1808.
  std::vector<PriceRec> block(4096);
  for (std::int64_t first = 0; first < reader.Count();) {
    const auto take = std::min<std::int64_t>(reader.Count() - first, 4096);
    // The span covers only the `take` records of this block, so the last, shorter block prints no
    // stale records left over from the previous one.
    std::span<PriceRec> part(block.data(), static_cast<std::size_t>(take));
    reader.ReadRange(first, part);
    for (const PriceRec& r : part) {
      out += FormatIsoDate(r.Date);
      for (float v : {r.Open, r.High, r.Low, r.Close, r.Volume, r.OpenInt, r.TcBop, r.TcMs}) {
        out += ',';
        out += FormatValue(v);
      }
      out += '\n';
    }
    // Each block's text is written with one fwrite and then cleared, so the text held never
    // exceeds about one block; a short write ends the command with 1.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return 1;
    out.clear();
    first += take;
  }
  return 0;
}

const Registrar kRead{{
    "read",
    "read [--source KIND] [--interval daily] [--date-format PATTERN] [--decimal SEP] SOURCE "
    "[SOURCE2]",
    "Loads SOURCE (or the relative-strength series SOURCE / SOURCE2) through its reader and\n"
    "prints '# title=T format=F count=N', a CSV header and one line per record, oldest first.\n"
    "--source       ascii (default), metastock, tc2000, csi or server. SOURCE is:\n"
    "                 ascii      the price file\n"
    "                 metastock  the data file, e.g. DIR/F12.DAT (with DIR/MASTER)\n"
    "                 csi        the data file, e.g. DIR/F007.DTA (with DIR/QMASTER)\n"
    "                 tc2000     the symbol file, e.g. DIR/IBM.NDX\n"
    "                 server     the symbol, read from a running TC2005 server\n"
    "               File names are found without regard to case (F12.DAT finds f12.dat).\n"
    "--interval     daily (default), weekly or monthly: converted as a chart converts it\n"
    "               (weekly bars dated by their last trading day, an unfinished last week\n"
    "               and the last month left out)\n"
    "--date-format  the short-date pattern for dates with separators (default M/d/yyyy);\n"
    "               yyyy-mm-dd is always accepted\n"
    "--decimal      the decimal separator of the numbers (default '.')\n"
    "Temporary data files go to $TICKWISE_HOME (default ~/.local/share/tickwise).",
    RunRead,
}};

}  // namespace
}  // namespace tickwise::cli
