#include "core/data/csi_reader.h"

#include <array>
#include <cmath>
#include <optional>

#include "core/common/case_insensitive_path.h"
#include "core/common/day_number.h"
#include "core/common/errors.h"
#include "core/common/text_convert.h"
#include "core/common/texts.h"
#include "core/data/byte_cursor.h"
#include "core/data/conversions.h"
#include "core/data/data_file.h"
#include "core/data/data_folder.h"
#include "core/data/record_file.h"

namespace tickwise {

namespace {

// QMASTER: 64-byte text records from the first on, no header.
//   offset 0  size 4  "9999" in the record after the last security
//   offset 25 size 2  commodities: delivery month, left-aligned ("3 ", "12")
//   offset 27 size 2  commodities: delivery year, two digits
//   offset 29 size 2  price-format code, left-aligned, may be negative ("2 ", "-3")
//   offset 36 size 2  commodities: contract symbol
//   offset 38 size 1  "S" stock, "C" commodity
//   offset 39 size 1  "N" when the security can be read
//   offset 45 size 6  stocks: symbol
//   offset 51 size 1  "1" for a security that is not listed
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jly", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string_view Field(std::string_view record, std::size_t offset, std::size_t size) {
  if (offset >= record.size()) return {};
  return record.substr(offset, size);
}

char At(std::string_view record, std::size_t offset) {
  return offset < record.size() ? record[offset] : '\0';
}

// A two-character number field: only the first character counts when the two hold a blank.
std::optional<std::int32_t> TwoCharNumber(std::string_view field) {
  if (field.find(' ') != std::string_view::npos) field = TrimView(field);
  return TryParseInt(field);
}

bool IsEndRecord(std::string_view record) {
  return Field(record, 0, 4) == "9999";
}
bool IsUnlisted(std::string_view record) {
  return At(record, 51) == '1';
}

// Walks the master records from the first: stops at the end of the file, at a "9999" record or
// after 120 records. `visit(position, record)` returns false to stop.
template <typename Visit>
void ForEachCsiSecurity(const std::string& master_path, Visit visit) {
  RecordFile master(master_path, kCsiMasterRecordSize);
  std::array<std::uint8_t, kCsiMasterRecordSize> bytes;
  for (std::int64_t i = 0; i < master.RecordCount() && i < kCsiMaxSecurities; ++i) {
    master.Read(i, bytes);
    const std::string_view record(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (IsEndRecord(record)) return;
    if (!visit(static_cast<int>(i + 1), record)) return;
  }
}

std::string DataFileName(int position) {
  char name[16];
  std::snprintf(name, sizeof name, "F%03d.DTA", position);
  return name;
}

// Data records, 32 bytes. Record 0 is a header whose bytes 4..7 hold the number of records in the
// file, header included, as an MBF single.
//   offset 0  size 4  date, MBF single, YYYMMDD with the year counted from 1900
//   offset 4  size 1  record type; 9 marks a record that is skipped
//   offset 5  size 8  Open, High, Low, Close: low 16 bits each
//   offset 17 size 3  Volume: low 16 bits, then bits 16..23
//   offset 20 size 3  OpenInt: low 16 bits, then bits 16..23
//   offset 29 size 1  extension bits, two per price: Open 7-6, High 5-4, Low 3-2, Close 1-0
constexpr std::uint8_t kSkippedRecordType = 9;

double CsiDate(long double number) {
  if (!(std::fabs(number) < 2147483648.0L)) throw EConvertError(std::string(texts::kInvalidDate));
  const auto n = static_cast<std::int32_t>(number);
  const auto yy = static_cast<std::uint16_t>(n / 10000);
  const int year = yy < 100 ? yy + 1900 : (yy % 100) + 2000;
  return EncodeDate(year, (n / 100) % 100, n % 100);
}

std::int64_t ExtendedPrice(std::uint16_t low_bits, unsigned extension) {
  const std::int64_t v = low_bits;
  switch (extension & 3u) {
    case 1:
      return v + 65536;
    case 2:
      return -v;
    case 3:
      return -(v + 65536);
    default:
      return v;
  }
}

}  // namespace

std::string CsiTitle(std::string_view record) {
  if (At(record, 38) != 'C') return std::string(Field(record, 45, 6));
  const auto month = TwoCharNumber(Field(record, 25, 2));
  const int index = month && *month >= 1 && *month <= 12 ? *month - 1 : 0;
  return std::string(Field(record, 36, 2)) + " " + kMonths[static_cast<std::size_t>(index)] +
         std::string(Field(record, 27, 2));
}

std::int8_t CsiPriceFormat(std::string_view record) {
  const std::string_view field = Field(record, 29, 2);
  const auto code = TwoCharNumber(field);
  if (!code) throw EConvertError(QuoteForMessage(field) + std::string(texts::kNotAnInteger));
  return static_cast<std::int8_t>(*code);
}

long double ScaleCsiPrice(std::int64_t value, int f) {
  if (f == 0) return static_cast<long double>(value);
  if (f > 0) return static_cast<long double>(value) / std::pow(10.0L, f);
  const int k = -f;
  const std::int64_t d = k == 1 ? 10 : 100;
  // The digits below d count in 1/(2^(k-1) x 8): eighths for k = 1 and 2, sixteenths for 3 ...
  // Whole part and remainder are split in integers, so 12316 at -3 is exactly 123 + 16/32.
  const std::int64_t whole = value / d;
  const std::int64_t rest = value % d;
  return static_cast<long double>(whole) + static_cast<long double>(rest) / std::ldexp(8.0L, k - 1);
}

void AppendCsiSecurities(const std::string& master_path, std::vector<std::string>& names,
                         std::vector<std::string>& paths) {
  const std::string folder = FolderOf(master_path);
  ForEachCsiSecurity(master_path, [&](int position, std::string_view record) {
    if (IsUnlisted(record)) return true;
    const std::string file = DataFileName(position);
    names.push_back(FieldText(CsiTitle(record)));
    paths.push_back(FindInFolder(folder, file).value_or(InFolder(folder, file)));
    return true;
  });
}

void TCsiFileReader::Probe() {
  Format = dfNone;
  const std::int32_t number = FileNumberOf(FileName);
  const std::string folder = FolderOf(FileName);
  const std::string master = FindInFolder(folder, "QMASTER").value_or(InFolder(folder, "QMASTER"));
  ForEachCsiSecurity(master, [&](int position, std::string_view record) {
    if (position != number) return true;
    if (IsUnlisted(record) || At(record, 39) != 'N')
      Format = dfNone;
    else if (At(record, 38) == 'S')
      Format = dfOHLCV;
    else if (At(record, 38) == 'C')
      Format = dfOHLCVI;
    Title = FieldText(CsiTitle(record));
    PriceFormat = CsiPriceFormat(record);
    return false;
  });
}

void TCsiFileReader::Convert() {
  Count = 0;
  // Whatever the master file says, the data file carries OHLCV (open interest is read but the
  // series is shown without it).
  struct FormatOnExit {
    DataFormat& format;
    ~FormatOnExit() { format = dfOHLCV; }
  } format_on_exit{Format};

  RecordFile source(ResolveCaseInsensitive(FileName), kCsiDataRecordSize);
  DataFileWriter out(TempName);
  std::array<std::uint8_t, kCsiDataRecordSize> record{};
  if (!source.Read(0, record)) {
    out.Close();
    return;
  }
  std::uint8_t count_bytes[4];
  ByteCursor header(record);
  header.Seek(4).Bytes4(count_bytes);
  // The header's count is trusted only as far as the file really has records.
  const long double claimed = std::trunc(MbfToFloat(count_bytes));
  const std::int64_t real = source.RecordCount();
  const std::int64_t total =
      claimed <= 1.0L
          ? 0
          : (claimed >= static_cast<long double>(real) ? real : static_cast<std::int64_t>(claimed));

  for (std::int64_t i = 1; i < total; ++i) {
    source.Read(i, record);
    ByteCursor in(record);
    std::uint8_t date_bytes[4];
    in.Bytes4(date_bytes);
    if (in.U8() == kSkippedRecordType) continue;
    std::array<std::uint16_t, 4> low_bits;
    for (auto& v : low_bits) v = in.U16();
    const std::uint16_t volume_low = in.Seek(17).U16();
    const std::uint8_t volume_high = in.U8();
    const std::uint16_t oi_low = in.U16();
    const std::uint8_t oi_high = in.U8();
    const std::uint8_t extension = in.Seek(29).U8();
    if (!in.Ok()) break;

    PriceRec rec;
    rec.Date = CsiDate(MbfToFloat(date_bytes));
    float* prices[4] = {&rec.Open, &rec.High, &rec.Low, &rec.Close};
    for (int p = 0; p < 4; ++p) {
      const unsigned bits = (extension >> (6 - 2 * p)) & 3u;
      *prices[p] = static_cast<float>(
          ScaleCsiPrice(ExtendedPrice(low_bits[static_cast<std::size_t>(p)], bits), PriceFormat));
    }
    rec.Volume = static_cast<float>(volume_low + 65536.0 * volume_high);
    rec.OpenInt = static_cast<float>(oi_low + 65536.0 * oi_high);
    out.Append(rec);
    ++Count;
  }
  out.Close();
}

}  // namespace tickwise
