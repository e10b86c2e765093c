#include "core/data/ascii_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/common/byte_scan.h"
#include "core/common/day_number.h"
#include "core/common/errors.h"
#include "core/common/line_reader.h"
#include "core/common/text_convert.h"
#include "core/common/texts.h"
#include "core/data/conversions.h"
#include "core/data/data_file.h"

namespace tickwise {

namespace {

constexpr std::size_t kMaxFields = TAsciiFileReader::kMaxColumns + 1;

// Splits by `sep`, dropping empty fields (so runs of the separator count as one). A separator of
// 0 leaves the whole line as one field. Returns the number of fields, which may exceed the
// capacity of `out`; only the first out.size() are stored.
std::size_t SplitFields(std::string_view line, char sep,
                        std::array<std::string_view, kMaxFields>& out) {
  if (sep == 0) {
    if (line.empty()) return 0;
    out[0] = line;
    return 1;
  }
  std::size_t n = 0;
  const char* start = line.data();
  const char* const end = start + line.size();
  for (;;) {
    const char* stop = FindByte(start, end, sep);
    if (stop > start) {
      if (n < out.size()) out[n] = std::string_view(start, static_cast<std::size_t>(stop - start));
      ++n;
    }
    if (stop == end) return n;
    start = stop + 1;
  }
}

bool HasDateSeparator(std::string_view field) {
  return field.find_first_of("/-.") != std::string_view::npos;
}

std::string LowerTrimmed(std::string_view s) {
  s = TrimView(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    s = TrimView(s.substr(1, s.size() - 2));
  std::string out;
  for (char c : s) {
    if (c == '_' || c == ' ' || c == '.') continue;  // "Adj Close", "Open_Int", "Adj. Close"
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

std::string BaseNameWithoutExtension(const std::string& path) {
  std::filesystem::path p(path);
  return p.stem().string();
}

// The record field a column fills; null for a column that is skipped.
float PriceRec::*FieldOf(AsciiColumn column) {
  switch (column) {
    case AsciiColumn::Open:
      return &PriceRec::Open;
    case AsciiColumn::High:
      return &PriceRec::High;
    case AsciiColumn::Low:
      return &PriceRec::Low;
    case AsciiColumn::Close:
      return &PriceRec::Close;
    case AsciiColumn::Volume:
      return &PriceRec::Volume;
    case AsciiColumn::OpenInt:
      return &PriceRec::OpenInt;
    case AsciiColumn::Skip:
      break;
  }
  return nullptr;
}

}  // namespace

char TAsciiFileReader::ChooseSeparator(std::string_view line) {
  std::size_t c = 0, s = 0, t = 0;
  for (char ch : line) {
    c += ch == ',';
    s += ch == ' ';
    t += ch == '\t';
  }
  if (c > s && s >= t) return ',';
  if (s > c && c >= t) return ' ';
  if (t > s && s >= c) return '\t';
  return 0;
}

void TAsciiFileReader::SetColumnsByCount(int numbers) {
  static constexpr AsciiColumn kByCount[7][6] = {
      {},
      {AsciiColumn::Close},
      {AsciiColumn::Close, AsciiColumn::Volume},
      {AsciiColumn::High, AsciiColumn::Low, AsciiColumn::Close},
      {AsciiColumn::High, AsciiColumn::Low, AsciiColumn::Close, AsciiColumn::Volume},
      {AsciiColumn::Open, AsciiColumn::High, AsciiColumn::Low, AsciiColumn::Close,
       AsciiColumn::Volume},
      {AsciiColumn::Open, AsciiColumn::High, AsciiColumn::Low, AsciiColumn::Close,
       AsciiColumn::Volume, AsciiColumn::OpenInt},
  };
  columns_.fill(AsciiColumn::Skip);
  named_columns_ = false;
  column_count_ = numbers;
  if (numbers >= 1 && numbers <= 6)
    for (int i = 0; i < numbers; ++i) columns_[static_cast<std::size_t>(i)] = kByCount[numbers][i];
}

// A heading such as "Date,Open,High,Low,Close,Adj Close,Volume" names the columns of the data
// lines below it. It counts only when its first name is Date, it names Close, and it has as many
// names as the data line has fields.
bool TAsciiFileReader::SetColumnsByHeading(std::string_view heading, int fields_in_data_line) {
  heading = TrimView(heading);
  const char sep = ChooseSeparator(heading);
  std::array<std::string_view, kMaxFields> names;
  const std::size_t n = SplitFields(heading, sep, names);
  if (n < 2 || n > kMaxFields || static_cast<int>(n) != fields_in_data_line) return false;
  if (LowerTrimmed(names[0]) != "date") return false;
  std::array<AsciiColumn, kMaxColumns> cols{};
  bool present[7] = {};
  for (std::size_t i = 1; i < n; ++i) {
    const std::string name = LowerTrimmed(names[i]);
    AsciiColumn c = AsciiColumn::Skip;
    if (name == "open")
      c = AsciiColumn::Open;
    else if (name == "high")
      c = AsciiColumn::High;
    else if (name == "low")
      c = AsciiColumn::Low;
    else if (name == "close")
      c = AsciiColumn::Close;
    else if (name == "volume" || name == "vol")
      c = AsciiColumn::Volume;
    else if (name == "openint" || name == "oi" || name == "openinterest")
      c = AsciiColumn::OpenInt;
    if (c != AsciiColumn::Skip && present[static_cast<int>(c)]) c = AsciiColumn::Skip;
    present[static_cast<int>(c)] = true;
    cols[i - 1] = c;
  }
  const bool o = present[int(AsciiColumn::Open)], h = present[int(AsciiColumn::High)],
             l = present[int(AsciiColumn::Low)], cl = present[int(AsciiColumn::Close)],
             v = present[int(AsciiColumn::Volume)], oi = present[int(AsciiColumn::OpenInt)];
  if (!cl) return false;
  DataFormat format;
  // Opens, highs and lows make a candle series; a missing volume is 0.
  if (o && h && l && oi)
    format = dfOHLCVI;
  else if (o && h && l)
    format = dfOHLCV;
  else if (h && l && v)
    format = dfHLCV;
  else if (h && l)
    format = dfHLC;
  else if (v)
    format = dfCloseVol;
  else
    format = dfClose;
  // Fields the format does not carry are not stored.
  for (auto& c : cols) {
    const bool keep = c == AsciiColumn::Close || (c == AsciiColumn::Volume && format != dfHLC) ||
                      ((c == AsciiColumn::High || c == AsciiColumn::Low) && format >= dfHLC) ||
                      (c == AsciiColumn::Open && format >= dfOHLCV) ||
                      (c == AsciiColumn::OpenInt && format == dfOHLCVI);
    if (!keep) c = AsciiColumn::Skip;
  }
  columns_ = cols;
  column_count_ = static_cast<int>(n) - 1;
  named_columns_ = true;
  Format = format;
  return true;
}

void TAsciiFileReader::Probe() {
  DatedText = false;
  Format = dfNone;
  HeaderLines = 0;
  Separator = 0;
  column_count_ = 0;
  named_columns_ = false;
  probed_.reset();
  auto reader = std::make_unique<LineReader>(FileName);
  LineReader& in = *reader;
  // The conversion starts with the first data line.
  auto keep_reader = [&] {
    in.Unread();
    probed_ = std::move(reader);
  };
  std::string last_heading;
  std::string_view raw;
  std::array<std::string_view, kMaxFields> fields;
  while (in.Next(raw)) {
    const std::string_view line = TrimView(raw);
    Separator = ChooseSeparator(line);
    const std::size_t n = SplitFields(line, Separator, fields);
    bool data = false;
    if (n >= 2) {
      if (HasDateSeparator(fields[0])) {
        if (TryParseDate(fields[0], locale_)) {
          DatedText = true;
          data = true;
        }
      } else if (TryParseInt(fields[0])) {
        data = true;
      }
    }
    if (!data) {
      if (!line.empty() && line.size() < 4096) last_heading.assign(line);
      continue;
    }
    HeaderLines = static_cast<std::int32_t>(in.LineNumber() - 1);
    if (!last_heading.empty() && SetColumnsByHeading(last_heading, static_cast<int>(n))) {
      keep_reader();
      return;
    }
    if (n - 1 > 6) {
      // More than six numbers without a heading naming them: their meaning is unknown, and
      // format 7 would claim server data. Such files are not recognised.
      Format = dfNone;
      return;
    }
    Format = static_cast<DataFormat>(n - 1);
    SetColumnsByCount(static_cast<int>(n - 1));
    keep_reader();
    return;
  }
}

namespace {

EConvertError NotADate(std::string_view field) {
  return EConvertError(QuoteForMessage(field) + std::string(texts::kNotADate));
}

EConvertError TooFewNumbers(long long line, std::size_t has, std::size_t needed) {
  return EConvertError(std::string(texts::kLine) + std::to_string(line) + std::string(texts::kHas) +
                       std::to_string(has) + std::string(texts::kNumbersAfterDate) +
                       std::to_string(needed) + std::string(texts::kAreNeeded));
}

}  // namespace

// The general parse of a data line: every form the reader takes, and the error of every line it
// cannot take. False for a line of fewer than two fields, which is passed over.
bool TAsciiFileReader::ParseLine(std::string_view raw, long long line_number, PriceRec& rec) const {
  const char decimal = locale_.DecimalSeparator;
  std::array<std::string_view, kMaxFields> fields;
  const std::size_t needed = static_cast<std::size_t>(column_count_) + 1;
  const std::size_t n = SplitFields(raw, Separator, fields);
  if (n < 2) return false;
  if (n < needed) throw TooFewNumbers(line_number, n - 1, needed - 1);
  const std::string_view date_field = TrimView(fields[0]);
  if (DatedText) {
    auto parts = TryParseDateParts(date_field, locale_);
    if (!parts) throw NotADate(date_field);
    if (parts->year < 9) parts->year += 2000;
    auto day = TryEncodeDate(parts->year, parts->month, parts->day);
    if (!day) throw NotADate(date_field);
    rec.Date = *day;
  } else {
    const double number = ParseFloat(date_field, decimal);
    try {
      rec.Date = YymmddToDate(std::trunc(number));
    } catch (const EConvertError&) {
      throw NotADate(date_field);
    }
  }
  if (Format >= dfClose && Format <= dfOHLCVI) {
    for (int c = 0; c < column_count_; ++c) {
      float PriceRec::*const target = FieldOf(columns_[static_cast<std::size_t>(c)]);
      if (target == nullptr) continue;
      // A number beyond a single (1e308) is an error of its line, like "nan" and "inf".
      rec.*target = ParseSingle(fields[static_cast<std::size_t>(c) + 1], decimal);
    }
  }
  return true;
}

namespace {

// A number field of the common form, read in one pass from `p`: an optional sign, digits, and
// optionally the decimal separator and more digits, ending at the separator or at `end`. Gives
// the double TryParseFloat gives for the field (its fast decimal path: at most 19 digits making
// at most 2^53, one correctly rounded division) and the end of the field; null for a field of
// any other form, which the general parse then takes. Bytes up to 8 after `end` are read.
const char* DecimalField(const char* p, const char* const end, char sep, char decimal,
                         double& out) {
  static constexpr std::uint64_t kScale[9] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};
  static constexpr double kPow10[20] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                        1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  std::uint64_t mantissa = 0;
  int digits = 0;
  // Runs of up to eight digits; past 19 digits the general parse decides.
  auto take_digits = [&] {
    for (;;) {
      const std::ptrdiff_t left = end - p;
      const DigitRun run = LeadingDigits(p, left < 8 ? static_cast<int>(left) : 8);
      mantissa = mantissa * kScale[run.length] + run.value;
      digits += run.length;
      p += run.length;
      if (run.length < 8 || digits > 19) return;
    }
  };
  take_digits();
  int fraction = 0;
  if (p != end && *p == decimal && decimal != sep) {
    ++p;
    const int whole = digits;
    take_digits();
    fraction = digits - whole;
  }
  if ((p != end && *p != sep) || digits == 0 || digits > 19 || mantissa > (std::uint64_t{1} << 53))
    return nullptr;
  const double v = static_cast<double>(mantissa) / kPow10[fraction];
  out = negative ? -v : v;
  return p;
}

}  // namespace

// The common data line in one pass: the date, then each number read as it is met. False for any
// other line (the record may then hold parts of it); the general parse takes such a line and
// gives the same record or the same error. Bytes up to 8 after the line are read.
bool TAsciiFileReader::FastLine(std::string_view line, PriceRec& rec) {
  const char sep = Separator;
  const char decimal = locale_.DecimalSeparator;
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p != end && *p == sep) ++p;
  if (DatedText) {
    const char* const stop = FindByte(p, end, sep);
    if (stop == p || stop == end) return false;
    auto parts = TryParseDateParts(
        TrimView(std::string_view(p, static_cast<std::size_t>(stop - p))), locale_);
    if (!parts) return false;
    if (parts->year < 9) parts->year += 2000;
    const auto day = TryEncodeDate(parts->year, parts->month, parts->day);
    if (!day) return false;
    rec.Date = *day;
    p = stop;
  } else {
    // A date of digits alone (YYMMDD, YYYMMDD or YYYYMMDD).
    const std::ptrdiff_t left = end - p;
    const DigitRun run = LeadingDigits(p, left < 8 ? static_cast<int>(left) : 8);
    std::uint64_t number = run.value;
    const char* stop = p + run.length;
    if (run.length == 8 && stop != end && static_cast<unsigned char>(*stop - '0') <= 9)
      number = number * 10 + static_cast<unsigned>(*stop++ - '0');
    if (run.length == 0 || stop == end || *stop != sep) return false;
    const std::optional<double> date = dates_.Date(static_cast<std::int32_t>(number));
    if (!date) return false;
    rec.Date = *date;
    p = stop;
  }
  for (int c = 0; c < column_count_; ++c) {
    while (p != end && *p == sep) ++p;
    if (p == end) return false;
    float PriceRec::*const target = FieldOf(columns_[static_cast<std::size_t>(c)]);
    if (target == nullptr) {
      p = FindByte(p, end, sep);
      continue;
    }
    double v;
    p = DecimalField(p, end, sep, decimal, v);
    if (p == nullptr) return false;
    rec.*target = static_cast<float>(v);
  }
  return true;
}

// Any error ends the conversion and fails the load with its message (shown by the reader base,
// which also removes the data file).
void TAsciiFileReader::Convert() {
  Title = BaseNameWithoutExtension(FileName);
  Count = 0;
  {
    std::unique_ptr<LineReader> reader = std::move(probed_);
    std::string_view raw;
    if (!reader) {
      reader = std::make_unique<LineReader>(FileName);
      for (std::int32_t i = 0; i < HeaderLines; ++i)
        if (!reader->Next(raw)) break;
    }
    LineReader& in = *reader;
    DataFileWriter out(TempName);
    // A decimal separator that trimming would take off a field is left to the general parse.
    const bool fast = fast_lines_ && Separator != 0 && Format >= dfClose && Format <= dfOHLCVI &&
                      !IsTrimChar(locale_.DecimalSeparator);
    while (in.Next(raw)) {
      PriceRec rec;
      if (!fast || !FastLine(raw, rec)) {
        rec = PriceRec{};
        if (!ParseLine(raw, in.LineNumber(), rec)) continue;
      }
      out.Append(rec);
      KeepRecord(rec);
      ++Count;
    }
    out.Close();
  }
  if (Count > 0) ReverseIfNewestFirst();
}

// A file written newest first is turned around so that every data file is oldest first. When
// that fails, neither the first nor the turned file stays, and the load fails.
void TAsciiFileReader::ReverseIfNewestFirst() {
  const std::string old_name = TempName;
  try {
    if (HoldsAllRecords()) {
      // The records are in memory: the turned file is written from them.
      if (Records.front().Date < Records.back().Date) return;
      MakeTempName();
      DataFileWriter out(TempName);
      for (auto rec = Records.rbegin(); rec != Records.rend(); ++rec) out.Append(*rec);
      out.Close();
      std::reverse(Records.begin(), Records.end());
      Count = static_cast<std::int32_t>(out.Count());
    } else {
      DataFileReader in(old_name);
      const PriceRec first = in.Read(0);
      const PriceRec last = in.Read(in.Count() - 1);
      if (first.Date < last.Date) return;
      MakeTempName();
      DataFileWriter out(TempName);
      std::vector<PriceRec> block(4096);
      std::int64_t remaining = in.Count();
      while (remaining > 0) {
        const std::int64_t take = std::min<std::int64_t>(remaining, 4096);
        std::span<PriceRec> part(block.data(), static_cast<std::size_t>(take));
        in.ReadRange(remaining - take, part);
        for (std::int64_t i = take - 1; i >= 0; --i) out.Append(part[static_cast<std::size_t>(i)]);
        remaining -= take;
      }
      out.Close();
      Count = static_cast<std::int32_t>(out.Count());
    }
  } catch (const std::exception&) {
    if (TempName != old_name) DeleteFileQuietly(TempName);
    DeleteFileQuietly(old_name);
    Count = 0;
    throw EInOutError(std::string(texts::kSortError));
  }
  DeleteFileQuietly(old_name);
}

}  // namespace tickwise
