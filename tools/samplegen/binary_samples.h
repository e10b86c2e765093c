// Writers of MetaStock, CSI and TC2000 v3 files, of our own making: the record encoders that the
// tests use to build small folders, and the sample folders bundled in samples/. Every layout here
// mirrors what the readers in core/data parse.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/price_rec.h"

namespace tickwise::samples {

using Bytes = std::vector<std::uint8_t>;

// The nearest MBF single of `value`, appended in file order.
void AppendMbf(Bytes& out, double value);
// `text` padded with blanks (or cut) to `size` bytes.
void AppendText(Bytes& out, const std::string& text, std::size_t size);
// The number YYYMMDD of a day number: the year counted from 1900 (2005-01-04 is 1050104).
double YyymmddNumber(double day_number);

// ---- MetaStock ----
struct MetaStockSecurity {
  int file_number = 1;
  int record_length = 20;  // 20: date, High, Low, Close, Volume; 28: with Open and OpenInt
  std::string name;
  std::string symbol;
};
// One 53-byte MASTER record.
Bytes MetaStockMasterRecord(const MetaStockSecurity& security);
// A whole MASTER file: a header record and one record per security.
Bytes MetaStockMasterFile(const std::vector<MetaStockSecurity>& securities);
// One data record with the date field `date_number` as it stands (any number, also an impossible
// date), prices from `bar`.
Bytes MetaStockDataRecord(const PriceRec& bar, int record_length, double date_number);
// A whole data file: a header record and one record per bar, dated YYYMMDD.
Bytes MetaStockDataFile(const std::vector<PriceRec>& bars, int record_length);

// ---- CSI ----
struct CsiSecurity {
  bool commodity = false;
  std::string symbol;       // stocks: six characters; commodities: two
  std::string month = "1";  // commodities: delivery month text, left-aligned in two characters
  std::string year = "99";  // commodities: two-digit delivery year
  std::string price_format = "2";  // left-aligned in two characters
  char readable = 'N';             // byte 39
  bool unlisted = false;           // byte 51 = "1"
};
Bytes CsiMasterRecord(const CsiSecurity& security);
// The record that ends the list: "9999".
Bytes CsiEndRecord();
// One record per security, then the "9999" record.
Bytes CsiMasterFile(const std::vector<CsiSecurity>& securities);
// A stored price in the units of price-format code `f` (the reverse of the reader's scaling),
// rounded to the nearest representable step. Throws when it does not fit 16 bits + 1 bit.
std::int64_t CsiStoredPrice(double price, int f);
// One 32-byte data record: stored prices Open, High, Low, Close (sign and bit 16 go into the
// extension bits), volume and open interest in 24 bits.
Bytes CsiDataRecord(double date_number, std::uint8_t type, const std::array<std::int64_t, 4>& ohlc,
                    std::uint32_t volume, std::uint32_t open_interest);
// The header record with `record_count` (header included) as an MBF single.
Bytes CsiHeaderRecord(double record_count);
// A whole data file: the header and one record per bar, dated YYYMMDD, prices in format `f`.
Bytes CsiDataFile(const std::vector<PriceRec>& bars, int f);

// ---- TC2000 v3 ----
// One 24-byte record: date, High, Low, Close, Volume, Open as MBF singles.
Bytes Tc2000Record(double date_number, double high, double low, double close, double volume,
                   double open);
// Two header records and one record per bar, dated YYYMMDD. `format` 1 writes the close into
// High and Low, 3 writes volume 1, 5 everything.
Bytes Tc2000File(const std::vector<PriceRec>& bars, DataFormat format);

// Writes `bytes` to `path` (throws EInOutError).
void WriteBytes(const std::string& path, const Bytes& bytes);

// Writes the bundled MetaStock, CSI and TC2000 v3 sample folders below `dir` ("metastock",
// "csi", "tc2000"); returns the paths written.
std::vector<std::string> WriteBinarySampleSet(const std::string& dir);

}  // namespace tickwise::samples
