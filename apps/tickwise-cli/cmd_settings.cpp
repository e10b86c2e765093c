// tickwise-cli settings: shows a settings file (.prm) as text, or writes the factory settings.
#include <cstdio>
#include <iostream>
#include <string>

#include "cli_command.h"
#include "cli_support.h"
#include "core/common/errors.h"
#include "core/indicators/indicator_catalogue.h"
#include "core/indicators/plot_rec_list.h"
#include "core/settings/settings_files.h"

namespace tickwise::cli {
namespace {

// Formats the value as unsigned, upper-case hex, padded to six digits: 255 gives 0000FF. %06X is
// only a minimum width, so a negative value prints eight digits.
std::string Colour(std::int32_t value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(value));
  return buf;
}

template <std::size_t N>
std::string Colours(const std::array<std::int32_t, N>& values) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) out += (i ? "," : "") + Colour(values[i]);
  return out;
}

std::string Number(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

std::string YesNo(bool value) {
  return value ? "yes" : "no";
}

// One line per record: what it is, then every persisted field.
std::string DescribeRecord(std::size_t position, const TOscObj& rec) {
  // Kind 0 is the price chart. Other kinds take their list text from the indicator catalogue, and
  // kinds it does not know are labelled "unknown kind".
  std::string text;
  if (rec.Kind == 0) {
    text = "Price chart";
  } else if (const IndicatorInfo* info = FindIndicatorInfo(rec.Kind)) {
    text = std::string(info->list_text);
  } else {
    text = "unknown kind";
  }
  std::string params;
  for (std::size_t i = 0; i < rec.Params.size(); ++i)
    params += (i ? "," : "") + Number(rec.Params[i]);
  std::string line = std::to_string(position) + ": kind=" + std::to_string(rec.Kind) + " \"" +
                     text + "\" style=" + std::to_string(rec.Style) +
                     " lines=" + std::to_string(rec.NumLines) +
                     " params=" + std::to_string(rec.NumParams) + ":" + params +
                     " line-colours=" + Colours(rec.LineColors) + " band=" + Colour(rec.BandColor);
  // Only the price record carries chart colours, aux colours and the volume switch, so only kind 0
  // prints them.
  if (rec.Kind == 0) {
    line += " chart-colours=" + Colours(rec.ChartColors) +
            " aux-colours=" + Colours(rec.AuxColors) + " show-volume=" + YesNo(rec.ShowVolume);
  }
  line += " price-field=" + std::to_string(rec.PriceField) + " overlay=" + YesNo(rec.Overlay) +
          " draw-option=" + std::to_string(rec.DrawOption) +
          " interval=" + std::to_string(rec.Interval) + " zoom=" + std::to_string(rec.Zoom) +
          " relaxed=" + YesNo(rec.Relaxed) + " recycle=" + YesNo(rec.Recycle);
  // A chart looks up the record for kind k at position k. A kind-5 record found at position 3 is
  // therefore flagged as the one charts would use for kind 3.
  if (position != rec.Kind)
    line += " (misplaced: a chart takes this record for kind " + std::to_string(position) + ")";
  return line;
}

int RunSettings(const std::vector<std::string>& argv) {
  // "factory" is declared a flag so that "--factory FILE.prm" does not take FILE.prm as the
  // option's value. The flag then holds "1" and the file stays positional.
  Args args(argv, {"factory"});
  if (auto unknown = args.Unknown({"factory"}); !unknown.empty())
    return UsageError("settings", "unknown option " + unknown[0]);
  const auto& pos = args.Positional();
  if (pos.size() != 1) return UsageError("settings", "give one settings file");
  StderrMessageSink messages;
  try {
    // With --factory the file is only written, never read.
    if (args.Has("factory")) {
      WriteFactorySettings(pos[0]);
      // One record per indicator kind, plus the price record at position 0.
      std::cout << "Factory settings of " << kIndicatorKindCount + 1 << " records written to "
                << pos[0] << "\n";
      return 0;
    }
    TPlotRecList list;
    // The inner catch handles read errors. The records loaded before the failure are still
    // printed, then the count tells where reading stopped.
    try {
      list.LoadFromFile(pos[0], messages);
    } catch (const EInOutError& error) {
      // Show what could be read, then say where reading stopped.
      for (std::size_t i = 0; i < list.Count(); ++i)
        std::cout << DescribeRecord(i, list[i]) << "\n";
      std::cerr << "Error: " << pos[0] << ": " << error.what() << " after " << list.Count()
                << " records\n";
      return 1;
    }
    std::cout << "# " << pos[0] << ": " << list.Count() << " records\n";
    for (std::size_t i = 0; i < list.Count(); ++i) std::cout << DescribeRecord(i, list[i]) << "\n";
    // A file with fewer or more records than this is still listed in full, followed by a note.
    if (list.Count() != static_cast<std::size_t>(kIndicatorKindCount + 1))
      std::cout << "# a full settings file holds " << kIndicatorKindCount + 1
                << " records; charts give missing kinds their factory settings\n";
    return 0;
  } catch (const EInOutError& error) {
    std::cerr << "Error: " << error.what() << "\n";
    return 1;
  }
}

const Registrar kSettings{{
    "settings",
    "settings FILE.prm | settings --factory FILE.prm",
    "Prints a settings file as text, one line per record: position, kind, list text, style,\n"
    "lines, params (count:values), line and band colours (hex 0xBBGGRR), for the price record\n"
    "its chart and aux colours and volume switch, then the remaining stored fields.\n"
    "--factory  writes the factory settings of all 31 kinds to FILE instead (the editor's\n"
    "           \"&Factory Settings\"), replacing the file safely.",
    RunSettings,
}};

}  // namespace
}  // namespace tickwise::cli
