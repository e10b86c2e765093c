// The reader of CSI data folders: a master file "QMASTER" of 64-byte text records, one per
// security, and data files "F" + three digits + ".DTA" numbered by the position of their record.
// Prices are 16-bit integers with two extension bits each, scaled by the security's price-format
// code (decimal places, or a binary fraction of the last digits).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/src_file_reader.h"

namespace tickwise {

inline constexpr int kCsiMaxSecurities = 120;
inline constexpr std::size_t kCsiMasterRecordSize = 64;
inline constexpr std::size_t kCsiDataRecordSize = 32;

// The display title of a QMASTER record: "CL Mar99" for a commodity (contract symbol, month
// abbreviation and two-digit year), the six-character symbol for anything else. A month that is
// not a number from 1 to 12 counts as January.
std::string CsiTitle(std::string_view record);

// The price-format code at offset 29 ("2 ", "-3"); throws EConvertError when it is no number.
std::int8_t CsiPriceFormat(std::string_view record);

// A stored price scaled by the price-format code: `f` decimal places when positive; when
// negative, the last digit (f = -1) or the last two digits (f <= -2) count in eighths,
// sixteenths, thirty-seconds ... The result is exact before it is stored as a single.
long double ScaleCsiPrice(std::int64_t value, int f);

// The security list of the data pick dialog: every readable record (byte 51 not "1") up to the
// "9999" record or the 120th appends its title to `names` and the full path of its data file
// (folder + "F" + position in three digits + ".DTA", in the spelling that exists) to `paths`.
// Throws EInOutError when the master file cannot be read.
void AppendCsiSecurities(const std::string& master_path, std::vector<std::string>& names,
                         std::vector<std::string>& paths);

class TCsiFileReader : public TSrcFileReader {
 public:
  using TSrcFileReader::TSrcFileReader;

  std::int8_t PriceFormat = 0;  // the security's price-format code, set by Probe

 protected:
  // FileName is the path of a data file such as /data/csi/F007.DTA; the master file is
  // "QMASTER" in the same folder.
  void Probe() override;
  void Convert() override;
};

}  // namespace tickwise
