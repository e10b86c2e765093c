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

// Any error ends the conversion and fails the load with its message (shown by the reader base,
// which also removes the data file).
void TAsciiFileReader::Convert() {
  Title = BaseNameWithoutExtension(FileName);
  Count = 0;
  const char decimal = locale_.DecimalSeparator;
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
    std::array<std::string_view, kMaxFields> fields;
    const std::size_t needed = static_cast<std::size_t>(column_count_) + 1;
    while (in.Next(raw)) {
      const std::size_t n = SplitFields(raw, Separator, fields);
      if (n < 2) continue;
      if (n < needed) throw TooFewNumbers(in.LineNumber(), n - 1, needed - 1);
      PriceRec rec;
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
          const AsciiColumn meaning = columns_[static_cast<std::size_t>(c)];
          if (meaning == AsciiColumn::Skip) continue;
          // A number beyond a single (1e308) is an error of its line, like "nan" and "inf".
          const float v = ParseSingle(fields[static_cast<std::size_t>(c) + 1], decimal);
          switch (meaning) {
            case AsciiColumn::Open:
              rec.Open = v;
              break;
            case AsciiColumn::High:
              rec.High = v;
              break;
            case AsciiColumn::Low:
              rec.Low = v;
              break;
            case AsciiColumn::Close:
              rec.Close = v;
              break;
            case AsciiColumn::Volume:
              rec.Volume = v;
              break;
            case AsciiColumn::OpenInt:
              rec.OpenInt = v;
              break;
            case AsciiColumn::Skip:
              break;
          }
        }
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
