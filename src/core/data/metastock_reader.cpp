#include "core/data/metastock_reader.h"

#include <array>
#include <cmath>
#include <optional>

#include "core/common/case_insensitive_path.h"
#include "core/common/day_number.h"
#include "core/common/errors.h"
#include "core/data/byte_cursor.h"
#include "core/data/conversions.h"
#include "core/data/data_file.h"
#include "core/data/data_folder.h"
#include "core/data/record_file.h"

namespace tickwise {

namespace {

// MASTER: 53-byte records, record 0 a header.
//   offset 0  size 1   file number n of "F" + n + ".DAT"
//   offset 3  size 1   record length of that data file (20 or 28)
//   offset 7  size 16  security name, blank-padded
//   offset 36 size 8   first eight characters of the symbol, blank-padded
// Every other byte is ignored.
std::optional<MetaStockMasterEntry> ParseMasterRecord(std::span<const std::uint8_t> bytes) {
  ByteCursor in(bytes);
  MetaStockMasterEntry entry;
  entry.file_number = in.U8();
  entry.record_length = in.Seek(3).U8();
  entry.name = FieldText(in.Seek(7).Text(16));
  entry.symbol = FieldText(in.Seek(36).Text(8));
  if (!in.Ok()) return std::nullopt;
  return entry;
}

template <typename Visit>
void ForEachMasterRecord(const std::string& master_path, Visit visit) {
  RecordFile master(master_path, TMetaStockFileReader::kMasterRecordSize);
  std::array<std::uint8_t, TMetaStockFileReader::kMasterRecordSize> record;
  for (std::int64_t i = 1; i < master.RecordCount(); ++i) {
    master.Read(i, record);
    if (auto entry = ParseMasterRecord(record))
      if (!visit(*entry)) return;
  }
}

std::string MasterPathFor(const std::string& data_path) {
  const std::string folder = FolderOf(data_path);
  return FindInFolder(folder, "MASTER").value_or(InFolder(folder, "MASTER"));
}

// Data records: MBF singles.
//   20 bytes: date, High, Low, Close, Volume
//   28 bytes: date, Open, High, Low, Close, Volume, OpenInt
// The date is a number YYMMDD or YYYMMDD (the year counted from 1900).
float MbfAt(ByteCursor& in) {
  std::uint8_t b[4];
  in.Bytes4(b);
  return MbfToSingle(b);
}

long double MbfDateAt(ByteCursor& in) {
  std::uint8_t b[4];
  in.Bytes4(b);
  return MbfToFloat(b);
}

// The 28-byte rule: the year part is counted from 1900 (2000 + part below 9).
std::optional<double> DateOf28ByteRecord(long double number) {
  if (!(std::fabs(number) < 2147483648.0L)) return std::nullopt;
  const auto n = static_cast<std::int32_t>(number);
  const auto yy = static_cast<std::uint16_t>(n / 10000);
  const int year = yy < 9 ? yy + 2000 : yy + 1900;
  auto day = TryEncodeDate(year, (n / 100) % 100, n % 100);
  if (!day) return std::nullopt;
  return *day;
}

std::optional<double> DateOf20ByteRecord(long double number) {
  try {
    return YymmddToDate(static_cast<double>(std::trunc(number)));
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<MetaStockMasterEntry> ReadMetaStockMaster(const std::string& master_path) {
  std::vector<MetaStockMasterEntry> entries;
  std::array<bool, 256> seen{};
  ForEachMasterRecord(master_path, [&](const MetaStockMasterEntry& e) {
    if (e.file_number != 0 && !seen[static_cast<std::size_t>(e.file_number)]) {
      seen[static_cast<std::size_t>(e.file_number)] = true;
      entries.push_back(e);
    }
    return true;
  });
  return entries;
}

void AppendMetaStockSecurities(const std::string& master_path, std::vector<std::string>& names,
                               std::vector<std::string>& paths) {
  const std::string folder = FolderOf(master_path);
  for (const auto& e : ReadMetaStockMaster(master_path)) {
    std::string file = "F";
    file += std::to_string(e.file_number);
    file += ".DAT";
    names.push_back(e.name);
    paths.push_back(FindInFolder(folder, file).value_or(InFolder(folder, file)));
  }
}

void TMetaStockFileReader::Probe() {
  Format = dfNone;
  const std::int32_t number = FileNumberOf(FileName);
  ForEachMasterRecord(MasterPathFor(FileName), [&](const MetaStockMasterEntry& e) {
    if (e.file_number != number) return true;
    Format = e.record_length == 20 ? dfHLCV : e.record_length == 28 ? dfOHLCVI : dfNone;
    Title = e.name;
    return false;
  });
}

void TMetaStockFileReader::Convert() {
  Count = 0;
  const bool long_records = Format == dfOHLCVI;
  const std::size_t length = long_records ? 28 : 20;
  RecordFile source(ResolveCaseInsensitive(FileName), length);
  DataFileWriter out(TempName);
  std::array<std::uint8_t, 28> buffer{};
  const std::span<std::uint8_t> record(buffer.data(), length);
  PriceRec last;
  for (std::int64_t i = 1; i < source.RecordCount(); ++i) {
    source.Read(i, record);
    ByteCursor in(record);
    const long double date_number = MbfDateAt(in);
    // An impossible date ends the data; what was read before it stays.
    const auto date =
        long_records ? DateOf28ByteRecord(date_number) : DateOf20ByteRecord(date_number);
    if (!date) break;
    PriceRec rec;
    rec.Date = *date;
    if (long_records) rec.Open = MbfAt(in);
    rec.High = MbfAt(in);
    rec.Low = MbfAt(in);
    rec.Close = MbfAt(in);
    rec.Volume = MbfAt(in);
    if (long_records) rec.OpenInt = MbfAt(in);
    if (!in.Ok()) break;
    out.Append(rec);
    ++Count;
    last = rec;
  }
  out.Close();
  // The last record decides what the series carries: a close-only series repeats the close in
  // High and Low and has no volume; a commodity without open interest is a plain OHLCV series.
  if (Count == 0) return;
  if (long_records)
    Format = last.OpenInt < 1 ? dfOHLCV : dfOHLCVI;
  else
    Format = (last.High == last.Low && last.Volume < 1) ? dfClose : dfHLCV;
}

}  // namespace tickwise
