// The reader of MetaStock data folders: a master file "MASTER" lists the securities, and each
// one's prices are in "F" + number + ".DAT", records of MBF singles 20 or 28 bytes long.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/src_file_reader.h"

namespace tickwise {

// One security of a MASTER file.
struct MetaStockMasterEntry {
  int file_number = 0;    // n of "F" + n + ".DAT"
  int record_length = 0;  // bytes per record of the data file: 20 and 28 are supported
  std::string name;       // security name, trailing blanks removed
  std::string symbol;     // first eight characters of the symbol, trailing blanks removed
};

// The securities of a MASTER file in file order, the header record skipped. A file number that
// appears again later is left out (the first entry is the one the reader uses), and so are
// entries with file number 0. Throws EInOutError when the file cannot be read.
std::vector<MetaStockMasterEntry> ReadMetaStockMaster(const std::string& master_path);

// The security list of the data pick dialog: for every entry of the master file, appends its
// name to `names` and the full path of its data file to `paths` (equal positions belong
// together). The path keeps the spelling of the file that exists ("f3.dat" stays so).
void AppendMetaStockSecurities(const std::string& master_path, std::vector<std::string>& names,
                               std::vector<std::string>& paths);

class TMetaStockFileReader : public TSrcFileReader {
 public:
  using TSrcFileReader::TSrcFileReader;

  static constexpr std::size_t kMasterRecordSize = 53;

 protected:
  // FileName is the path of a data file such as /data/ms/F12.DAT; the master file is "MASTER"
  // in the same folder.
  void Probe() override;
  void Convert() override;
};

}  // namespace tickwise
