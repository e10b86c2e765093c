#include "core/data/tc2000_reader.h"

#include <array>

#include "core/common/case_insensitive_path.h"
#include "core/data/byte_cursor.h"
#include "core/data/conversions.h"
#include "core/data/data_file.h"
#include "core/data/data_folder.h"
#include "core/data/record_file.h"

namespace tickwise {

namespace {

// Symbol file: 24-byte records, records 0 and 1 headers. Data records, MBF singles:
//   offset 0  date, YYMMDD, YYYMMDD or YYYYMMDD
//   offset 4  High
//   offset 8  Low
//   offset 12 Close
//   offset 16 Volume
//   offset 20 Open
constexpr std::int64_t kHeaderRecords = 2;

struct Tc2000Record {
  long double date = 0;
  float high = 0, low = 0, close = 0, volume = 0, open = 0;
};

float NextMbf(ByteCursor& in) {
  std::uint8_t b[4];
  in.Bytes4(b);
  return MbfToSingle(b);
}

Tc2000Record ParseRecord(std::span<const std::uint8_t> bytes) {
  ByteCursor in(bytes);
  Tc2000Record r;
  std::uint8_t date[4];
  in.Bytes4(date);
  r.date = MbfToFloat(date);
  r.high = NextMbf(in);
  r.low = NextMbf(in);
  r.close = NextMbf(in);
  r.volume = NextMbf(in);
  r.open = NextMbf(in);
  return r;
}

}  // namespace

// A file shorter than three records is not a symbol file (format 0); a file that cannot be read
// fails the load with its message.
void TTc2000FileReader::Probe() {
  Format = dfNone;
  RecordFile source(ResolveCaseInsensitive(FileName), kTc2000RecordSize);
  std::array<std::uint8_t, kTc2000RecordSize> bytes;
  if (!source.Read(kHeaderRecords, bytes)) return;
  const Tc2000Record first = ParseRecord(bytes);
  if (first.high == first.low && first.low == first.close)
    Format = dfClose;
  else if (first.volume == 1.0f)
    Format = dfHLC;
  else
    Format = dfOHLCV;
}

// An impossible date or a read error fails the whole load.
void TTc2000FileReader::Convert() {
  Title = StemOf(FileName);
  Count = 0;
  RecordFile source(ResolveCaseInsensitive(FileName), kTc2000RecordSize);
  DataFileWriter out(TempName);
  std::array<std::uint8_t, kTc2000RecordSize> bytes;
  for (std::int64_t i = kHeaderRecords; i < source.RecordCount(); ++i) {
    source.Read(i, bytes);
    const Tc2000Record r = ParseRecord(bytes);
    PriceRec rec;
    rec.Date = YymmddToDate(static_cast<double>(r.date));
    rec.Open = r.open;
    rec.High = r.high;
    rec.Low = r.low;
    rec.Close = r.close;
    rec.Volume = r.volume;
    out.Append(rec);
    ++Count;
  }
  out.Close();
}

}  // namespace tickwise
