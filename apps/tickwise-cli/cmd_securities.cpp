// tickwise-cli securities: the security list of a MetaStock MASTER or a CSI QMASTER file, as the
// data pick dialog shows it.
#include <iostream>
#include <string>
#include <vector>

#include "cli_command.h"
#include "core/common/case_insensitive_path.h"
#include "core/data/csi_reader.h"
#include "core/data/data_folder.h"
#include "core/data/metastock_reader.h"

namespace tickwise::cli {
namespace {

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  // Text without a comma, quote, CR or LF is returned as it is. Otherwise each quote is doubled
  // and the whole is wrapped in quotes, so a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Without --source, the kind comes from the file name, compared without regard to case. MASTER
// means metastock and QMASTER means csi; any other name is a usage error.
int RunSecurities(const std::vector<std::string>& argv) {
  Args args(argv);
  if (auto unknown = args.Unknown({"source"}); !unknown.empty())
    return UsageError("securities", "unknown option " + unknown[0]);
  if (args.Positional().size() != 1) return UsageError("securities", "give the master file");
  // The path is resolved without regard to case before its file name decides the kind, so a typed
  // path like master still finds the file.
  const std::string master = ResolveCaseInsensitive(args.Positional()[0]);
  // A --source given with an empty value counts as not given, so the file name decides the kind.
  std::string kind = args.Get("source").value_or("");
  if (kind.empty()) {
    const std::string name = FileNameOf(master);
    if (EqualsIgnoreCase(name, "MASTER"))
      kind = "metastock";
    else if (EqualsIgnoreCase(name, "QMASTER"))
      kind = "csi";
    else
      return UsageError(
          "securities",
          "\"" + name + "\" is neither MASTER nor QMASTER; give --source metastock|csi");
  }
  // The reader fills names and paths side by side, so index i of each belongs to the same
  // security.
  std::vector<std::string> names, paths;
  if (kind == "metastock")
    AppendMetaStockSecurities(master, names, paths);
  else if (kind == "csi")
    AppendCsiSecurities(master, names, paths);
  else
    return UsageError("securities", "unknown source \"" + kind + "\" (metastock, csi)");
  // The header line is printed even when the master file yields no securities. The whole CSV is
  // built first and written in one go.
  std::string out = "name,path\n";
  for (std::size_t i = 0; i < names.size(); ++i)
    out += CsvField(names[i]) + "," + CsvField(paths[i]) + "\n";
  std::cout << out;
  return 0;
}

const Registrar kSecurities{{
    "securities",
    "securities [--source metastock|csi] MASTERFILE",
    "Prints the security list of a MetaStock MASTER or a CSI QMASTER file as CSV 'name,path':\n"
    "the security's name (CSI commodities as 'CL Mar99') and the full path of its data file,\n"
    "in the order of the master file. MetaStock lists every file number once; CSI leaves out\n"
    "securities marked as not listed and stops at the 120th. The kind follows from the file\n"
    "name (without regard to case) unless --source says it. The paths are what 'read --source\n"
    "metastock|csi' takes.",
    RunSecurities,
}};

}  // namespace
}  // namespace tickwise::cli
