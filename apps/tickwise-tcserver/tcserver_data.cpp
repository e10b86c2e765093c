/*
 * Loads each ASCII price file of a folder as one symbol, applies an optional configuration file of
 * company, sort, list and trim directives, and answers the ITc2005Server queries from the result
 * in memory. Load is the only way data enters. It converts each file through TAsciiFileReader into
 * a temporary data file and reads the bars back. It then fills the fields the format lacks,
 * computes balance of power and money stream, and sorts the symbols by name. Handles are 1-based
 * positions in that sorted vector. Price arrays go out newest first, shortened by any trim set for
 * that symbol and array.
 */
#include "tcserver_data.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>

#include "core/common/day_number.h"
#include "core/common/text_convert.h"
#include "core/common/texts.h"
#include "core/data/ascii_reader.h"
#include "core/data/data_file.h"

namespace tickwise::tcserver {

namespace fs = std::filesystem;

namespace {

// Length of the exponential average in ComputeBalanceOfPower: alpha = 2 / (14 + 1) ≈ 0.133.
constexpr int kBalanceOfPowerDays = 14;
constexpr int kVolumeAverageDays = 50;
// Caps the money stream weight, so one heavy-volume day moves the stream by at most 5 times its
// close change.
constexpr double kMaxVolumeWeight = 5.0;

// Cuts `text` to at most `limit` bytes without splitting a UTF-8 sequence.
std::string CutAtCharacter(const std::string& text, std::size_t limit) {
  // Past this point text.size() > limit, so text[limit] exists and can be tested.
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// TooLong still returns a line, but it holds only the first `limit` bytes.
enum class LineResult { Line, End, TooLong };

// One line without its end ("\n" or "\r\n"), read at most `limit` bytes far: memory never grows
// with the length of a line. A longer line is read to its end and reported.
LineResult ReadLine(std::istream& in, std::string& line, std::size_t limit) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  bool any = false, too_long = false;
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    any = true;
    if (c == '\n') break;
    // Bytes beyond the limit are still consumed and dropped, so the next call starts at the next
    // line.
    if (line.size() < limit)
      line.push_back(static_cast<char>(c));
    else
      too_long = true;
  }
  // A last line without "\n" sets `any` and comes back as Line. An empty line ("\n" alone) is a
  // Line with empty text. Only an exhausted buffer gives End.
  if (!any) return LineResult::End;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return too_long ? LineResult::TooLong : LineResult::Line;
}

std::string Upper(std::string s) {
  // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values,
  // which is undefined.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Each field is trimmed, and n separators give n + 1 fields. "a||b" gives "a", "", "b", and empty
// text gives one empty field.
std::vector<std::string> SplitFields(std::string_view text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    fields.emplace_back(TrimView(
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The appended blank flushes the last word. Runs of blanks, commas and tabs never yield empty
  // words: "close, desc" gives {"close", "desc"}.
  for (char c : text + " ") {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      // After the move the word's contents are unspecified, so it is cleared before reuse.
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// Fields a file does not carry are filled so that every bar can be drawn: open := previous
// close, high and low := the larger and smaller of open and close.
void FillMissingFields(std::vector<PriceRec>& bars, DataFormat format) {
  // Relies on the order of DataFormat: formats before dfOHLCV lack the open, and formats before
  // dfHLC lack high and low. With closes 10 then 12 in a close-only format, bar 2 gets open 10,
  // high 12 and low 10. The first bar's open is its own close.
  for (std::size_t i = 0; i < bars.size(); ++i) {
    PriceRec& b = bars[i];
    if (format < dfOHLCV) b.Open = i > 0 ? bars[i - 1].Close : b.Close;
    if (format < dfHLC) {
      b.High = std::max(b.Open, b.Close);
      b.Low = std::min(b.Open, b.Close);
    }
    // Volume is zeroed for formats before dfCloseVol and for dfHLC itself. OpenInt is zeroed for
    // every format.
    if (format < dfCloseVol || format == dfHLC) b.Volume = 0;
    b.OpenInt = 0;
  }
}

double LastChange(const ServedSymbol& s) {
  const auto& b = s.bars;
  // With fewer than two bars or a previous close of 0 the change is 0, so such a symbol counts as
  // neither up nor down.
  if (b.size() < 2 || b[b.size() - 2].Close == 0) return 0;
  // Fractional change: closes 10 then 11 give 0.1.
  return b.back().Close / static_cast<double>(b[b.size() - 2].Close) - 1.0;
}

std::int32_t ToYyyymmdd(double day_number) {
  const CivilDate d = DecodeDate(day_number);
  // Packs the date as YYYYMMDD: month 3 and day 7 give the last four digits 0307.
  return d.year * 10000 + d.month * 100 + d.day;
}

std::int32_t ToVolume(float v) {
  // The negated test also catches NaN, so NaN and negative volumes become 0.
  if (!(v > 0)) return 0;
  // The float literal rounds up to 2^31, so every value that lround would carry past the int32
  // range is clamped here first.
  if (v >= 2147483647.0f) return 2147483647;
  return static_cast<std::int32_t>(std::lround(v));
}

// The newest `values` (oldest first) as the server delivers them: newest first, shortened by a
// trim of `array` when the symbol has one.
template <typename Out, typename In, typename Get>
std::vector<Out> NewestFirst(const ServedSymbol& s, const std::vector<In>& values,
                             const std::string& array, Get get) {
  std::size_t n = values.size();
  // The trim only shortens the output, never lengthens it; a trim of 0 gives an empty array.
  if (auto t = s.trims.find(array); t != s.trims.end()) n = std::min(n, t->second);
  std::vector<Out> out;
  out.reserve(n);
  // Walks from the end, so values {a, b, c} with a trim of 2 give {c, b}.
  for (std::size_t k = 0; k < n; ++k) out.push_back(get(values[values.size() - 1 - k]));
  return out;
}

// The match ignores case. An unknown word clears `known` and returns Symbol only as a placeholder,
// which the caller rejects.
SortKey ParseSortKey(const std::string& word, bool& known) {
  known = true;
  const std::string w = Lower(word);
  if (w == "symbol") return SortKey::Symbol;
  if (w == "company") return SortKey::Company;
  if (w == "close") return SortKey::Close;
  if (w == "volume") return SortKey::Volume;
  if (w == "change") return SortKey::Change;
  known = false;
  return SortKey::Symbol;
}

// The array names the trim directive accepts; they match the names the Get methods pass to
// NewestFirst.
const std::vector<std::string> kTrimArrays = {"open",   "high", "low", "close",
                                              "volume", "date", "bop", "ms"};

// Used only when the configuration defines no sort. Text keys ascend and numeric keys descend, the
// same defaults the sort directive applies.
std::vector<SortOrder> DefaultSorts() {
  return {{"Symbol", SortKey::Symbol, false},
          {"Last close", SortKey::Close, true},
          {"Volume", SortKey::Volume, true},
          {"Percent change", SortKey::Change, true},
          {"Company name", SortKey::Company, false}};
}

std::vector<ChartList> DefaultLists() {
  return {{"All symbols", 0, {"*"}}, {"Closed up", 1, {"*up"}}, {"Closed down", 1, {"*down"}}};
}

}  // namespace

// The EMA is seeded with the first bar's raw value. Example: open 10, close 11, high 12, low 9
// gives raw 1/3 and output 33.3. A next bar with raw 0 gives 0.333 + 0.133 × (0 − 0.333) ≈ 0.289,
// output 28.9. The clamp holds the output to ±100 even if a bar's close lies outside its range.
std::vector<float> ComputeBalanceOfPower(const std::vector<PriceRec>& bars) {
  std::vector<float> out;
  out.reserve(bars.size());
  const double alpha = 2.0 / (kBalanceOfPowerDays + 1);
  double average = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const PriceRec& b = bars[i];
    // A bar with high equal to low has no range and counts as raw 0 instead of dividing by zero.
    const double range = static_cast<double>(b.High) - b.Low;
    const double raw = range > 0 ? (static_cast<double>(b.Close) - b.Open) / range : 0.0;
    average = i == 0 ? raw : average + alpha * (raw - average);
    out.push_back(static_cast<float>(100.0 * std::clamp(average, -1.0, 1.0)));
  }
  return out;
}

std::vector<float> ComputeMoneyStream(const std::vector<PriceRec>& bars) {
  std::vector<float> out;
  out.reserve(bars.size());
  double stream = 0;
  double volume_sum = 0;  // over the last kVolumeAverageDays bars up to this one
  for (std::size_t i = 0; i < bars.size(); ++i) {
    volume_sum += bars[i].Volume;
    // After adding bar i and dropping bar i − 50, the sum covers bars i − 49 to i, exactly 50
    // bars.
    if (i >= static_cast<std::size_t>(kVolumeAverageDays))
      volume_sum -= bars[i - kVolumeAverageDays].Volume;
    if (i == 0) {
      stream = bars[0].Close;
    } else {
      // Early on the average is taken over the bars seen so far: at i = 9 it divides by 10.
      const double days = static_cast<double>(std::min<std::size_t>(i + 1, kVolumeAverageDays));
      const double average = volume_sum / days;
      // With an average of 1000, a volume of 2000 and closes 10 then 11, the stream moves by 2. A
      // zero average, as after FillMissingFields zeroes volume, gives weight 1, so the stream
      // tracks the close.
      const double weight =
          average > 0 ? std::min(bars[i].Volume / average, kMaxVolumeWeight) : 1.0;
      stream += (static_cast<double>(bars[i].Close) - bars[i - 1].Close) * weight;
    }
    out.push_back(static_cast<float>(stream));
  }
  return out;
}

ServerData ServerData::Load(const std::string& folder, const std::string& config_path,
                            const LocaleFormat& locale, std::ostream& notes) {
  std::error_code ec;
  // The error_code overloads report failure as false or an empty result instead of throwing.
  if (!fs::is_directory(folder, ec))
    throw EServerSetup("The price folder " + folder + " does not exist.");
  std::string config = config_path;
  // Without an explicit path, folder/tcserver.conf is used only if it exists; an explicit path
  // must exist.
  if (config.empty()) {
    config = (fs::path(folder) / kConfigFileName).string();
    if (!fs::exists(config, ec)) config.clear();
  } else if (!fs::exists(config, ec)) {
    throw EServerSetup("The configuration file " + config + " does not exist.");
  }
  // A folder, a FIFO or a device is no configuration: reading it would find nothing, or never end.
  if (!config.empty() && !fs::is_regular_file(config, ec))
    throw EServerSetup("The configuration file " + config + " is not a regular file.");

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Skips non-regular entries and names starting with "." or "~".
    if (!entry.is_regular_file(ec) || name.empty() || name[0] == '.' || name[0] == '~') continue;
    if (Lower(name) == kConfigFileName) continue;
    // The configuration is never read as a price file, whether it has the default name in any
    // letter case or is an explicit path to a file in the folder.
    if (!config.empty() && fs::equivalent(entry.path(), config, ec)) continue;
    files.push_back(entry.path());
  }
  // Sorting fixes the processing order, so when two files give the same symbol the earlier path
  // wins.
  std::sort(files.begin(), files.end());

  // The ASCII reader writes its data files to a folder of our own, removed afterwards. It is made
  // by mkdtemp, so a folder or link planted under a name guessed from the process id is never
  // used.
  std::string work_template = (fs::temp_directory_path(ec) / "tickwise-tcserver-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place in the string's writable buffer and creates the folder,
  // so `work` holds the real name.
  if (!::mkdtemp(work_template.data()))
    throw EServerSetup("Cannot create a work folder in " + fs::temp_directory_path(ec).string() +
                       ".");
  const fs::path work = work_template;
  TempNameService temp_names(work.string());
  ServerData data;
  for (const fs::path& file : files) {
    // A fresh sink per file, so a skip note lists only that file's messages.
    RecordingMessageSink messages;
    TAsciiFileReader reader(temp_names, messages, locale);
    try {
      // A throwing reader becomes a message, so one bad file is skipped instead of aborting Load.
      reader.Load(file.string());
    } catch (const std::exception& e) {
      messages.messages.emplace_back(e.what());
    }
    if (!reader.Succeeded()) {
      // Removes whatever data file a failed load may have left.
      DeleteFileQuietly(reader.DataFile);
      notes << "skipped " << file.filename().string() << ": not a price file";
      for (const auto& m : messages.messages) notes << " (" << m << ")";
      notes << "\n";
      continue;
    }
    ServedSymbol s;
    // Example: "abc.txt" and "ABC.csv" both give ABC; the second in sorted order is then skipped
    // as already served.
    s.symbol = CutAtCharacter(Upper(file.stem().string()), kMaxSymbolBytes);
    s.file = file.string();
    s.bars = ReadAllRecords(reader.DataFile);
    // The bars are in memory, so the converted file is no longer needed; the folder itself is
    // removed after the loop.
    DeleteFileQuietly(reader.DataFile);
    const bool taken = std::any_of(data.symbols_.begin(), data.symbols_.end(),
                                   [&](const ServedSymbol& o) { return o.symbol == s.symbol; });
    if (taken) {
      notes << "skipped " << file.filename().string() << ": symbol " << s.symbol
            << " is already served\n";
      continue;
    }
    // Filling runs before the two computations because balance of power needs the filled open,
    // high and low.
    FillMissingFields(s.bars, reader.Format);
    s.company = s.symbol + " HOLDINGS";
    s.balance_of_power = ComputeBalanceOfPower(s.bars);
    s.money_stream = ComputeMoneyStream(s.bars);
    data.symbols_.push_back(std::move(s));
  }
  fs::remove_all(work, ec);
  if (data.symbols_.empty()) throw EServerSetup("No price files in " + folder + ".");
  // This order fixes the handles ByHandle and FindSymbol use, so it must stay the last change to
  // symbols_.
  std::sort(data.symbols_.begin(), data.symbols_.end(),
            [](const ServedSymbol& a, const ServedSymbol& b) { return a.symbol < b.symbol; });

  if (!config.empty()) {
    // Binary mode leaves "\r\n" to ReadLine, which strips the "\r" itself.
    std::ifstream in(config, std::ios::binary);
    if (!in) throw EServerSetup("Cannot read the configuration file " + config + ".");
    std::string line;
    int number = 0;
    // Any configuration error aborts the whole Load, with the file and 1-based line number.
    auto fail = [&](const std::string& why) {
      throw EServerSetup(config + " line " + std::to_string(number) + ": " + why);
    };
    // An unknown symbol is only a note; the nullptr makes the directive do nothing for it.
    auto find = [&](const std::string& name) -> ServedSymbol* {
      const std::string symbol = CutAtCharacter(Upper(name), kMaxSymbolBytes);
      for (auto& s : data.symbols_)
        if (s.symbol == symbol) return &s;
      notes << config << " line " << number << ": no price file for symbol " << symbol << "\n";
      return nullptr;
    };
    for (;;) {
      const LineResult got = ReadLine(in, line, kMaxConfigLineBytes);
      if (got == LineResult::End) break;
      ++number;
      // A line too long is an error even if it is only a comment.
      if (got == LineResult::TooLong)
        fail("the line is longer than " + std::to_string(kMaxConfigLineBytes) + " bytes");
      const std::string_view text = TrimView(line);
      if (text.empty() || text[0] == '#') continue;
      const std::size_t blank = text.find_first_of(" \t");
      // "sort Biggest | volume desc" gives directive "sort" and fields {"Biggest", "volume desc"}.
      // A line without a blank yields one empty field, which fails every size check.
      const std::string directive = Lower(std::string(text.substr(0, blank)));
      const std::vector<std::string> f = SplitFields(
          blank == std::string_view::npos ? std::string_view() : text.substr(blank), '|');
      if (directive == "company") {
        if (f.size() != 2 || f[0].empty() || f[1].empty()) fail("use: company SYMBOL | NAME");
        if (ServedSymbol* s = find(f[0])) s->company = CutAtCharacter(f[1], kMaxCompanyBytes);
      } else if (directive == "sort") {
        const auto words = f.size() == 2 ? SplitWords(f[1]) : std::vector<std::string>{};
        if (f.size() != 2 || f[0].empty() || words.empty() || words.size() > 2)
          fail("use: sort NAME | symbol|company|close|volume|change [asc|desc]");
        bool known = false;
        SortOrder sort{f[0], ParseSortKey(words[0], known), false};
        if (!known) fail("unknown sort key " + words[0]);
        // Without a direction, text keys ascend and numeric keys descend.
        sort.descending = sort.key != SortKey::Symbol && sort.key != SortKey::Company;
        if (words.size() == 2) {
          const std::string dir = Lower(words[1]);
          if (dir != "asc" && dir != "desc") fail("the direction is asc or desc");
          sort.descending = dir == "desc";
        }
        data.sorts_.push_back(sort);
      } else if (directive == "list") {
        if (f.size() != 3 || f[0].empty()) fail("use: list NAME | TYPE | SYMBOLS");
        ChartList list{f[0], 0, {}};
        const auto type = TryParseInt(f[1]);
        if (!type) fail("the list type is a number");
        // The type must be a valid index into texts::kTcChartListTypes.
        if (*type < 0 || *type >= static_cast<std::int32_t>(std::size(texts::kTcChartListTypes)))
          fail("the list type is one of 0 to " +
               std::to_string(std::size(texts::kTcChartListTypes) - 1));
        list.type = *type;
        // Unknown symbols are dropped with a note, wildcards are kept as written and symbols are
        // normalised like file stems. Duplicates are kept here and removed by Members.
        for (const auto& member : SplitWords(f[2])) {
          if (member == "*" || member == "*up" || member == "*down" || find(member))
            list.members.push_back(
                member[0] == '*' ? member : CutAtCharacter(Upper(member), kMaxSymbolBytes));
        }
        data.lists_.push_back(std::move(list));
      } else if (directive == "trim") {
        // A missing third field gives nullopt, so it fails like a non-number or a negative count.
        const auto keep = f.size() == 3 ? TryParseInt(f[2]) : std::nullopt;
        if (!keep || *keep < 0) fail("use: trim SYMBOL | ARRAY | NEWEST-VALUES");
        const std::string array = Lower(f[1]);
        if (std::find(kTrimArrays.begin(), kTrimArrays.end(), array) == kTrimArrays.end())
          fail("the array is one of open high low close volume date bop ms");
        // A later trim of the same symbol and array replaces the earlier one.
        if (ServedSymbol* s = find(f[0])) s->trims[array] = static_cast<std::size_t>(*keep);
      } else {
        // The echoed directive is cut, which bounds the length of the error message.
        fail("unknown directive " + CutAtCharacter(directive, kMaxSymbolBytes) +
             " (company, sort, list, trim)");
      }
    }
    if (in.bad()) throw EServerSetup("Cannot read the configuration file " + config + ".");
  }
  // Configured sorts and lists replace the defaults entirely rather than adding to them.
  if (data.sorts_.empty()) data.sorts_ = DefaultSorts();
  if (data.lists_.empty()) data.lists_ = DefaultLists();
  return data;
}

const ServedSymbol* ServerData::ByHandle(std::int32_t handle) const {
  // Handle 0, negatives and handles past the end give nullptr.
  if (handle < 1 || handle > static_cast<std::int32_t>(symbols_.size())) return nullptr;
  return &symbols_[static_cast<std::size_t>(handle - 1)];
}

// Output order follows the members, then symbol order within a wildcard. `add` keeps only the
// first occurrence: {"*up", "ABC"} with ABC up lists ABC once, at its place in the *up pass.
std::vector<std::size_t> ServerData::Members(const ChartList& list) const {
  std::vector<std::size_t> out;
  auto add = [&](std::size_t i) {
    if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
  };
  for (const auto& member : list.members) {
    for (std::size_t i = 0; i < symbols_.size(); ++i) {
      const double change = LastChange(symbols_[i]);
      if (member == "*" || (member == "*up" && change > 0) || (member == "*down" && change < 0) ||
          member == symbols_[i].symbol)
        add(i);
    }
  }
  return out;
}

TcSymbolArrays ServerData::Arrays(const std::vector<std::size_t>& indexes) const {
  TcSymbolArrays arrays;
  for (std::size_t i : indexes) {
    arrays.symbols.push_back(symbols_[i].symbol);
    arrays.second.push_back(symbols_[i].company);
  }
  return arrays;
}

std::vector<std::string> ServerData::GetSortNames() {
  std::vector<std::string> names;
  for (const auto& s : sorts_) names.push_back(s.name);
  return names;
}

TcChartLists ServerData::GetChartLists() {
  TcChartLists lists;
  for (const auto& l : lists_) {
    lists.names.push_back(l.name);
    lists.types.push_back(l.type);
  }
  return lists;
}

TcSymbolArrays ServerData::GetListSymbols(std::int32_t list_number) {
  return GetSortedListSymbols(list_number, 0);
}

TcSymbolArrays ServerData::GetSortedListSymbols(std::int32_t list_number,
                                                std::int32_t sort_number) {
  std::vector<std::size_t> indexes;
  // List 0 is the built-in list of all symbols, not lists_[0]; configured lists start at 1.
  if (list_number == 0) {
    for (std::size_t i = 0; i < symbols_.size(); ++i) indexes.push_back(i);
  } else if (list_number > 0 && list_number <= static_cast<std::int32_t>(lists_.size())) {
    indexes = Members(lists_[static_cast<std::size_t>(list_number - 1)]);
  } else {
    return {};
  }
  // Sort 0 or an out-of-range number keeps the list's order.
  if (sort_number > 0 && sort_number <= static_cast<std::int32_t>(sorts_.size())) {
    const SortOrder& sort = sorts_[static_cast<std::size_t>(sort_number - 1)];
    auto key = [&](std::size_t i) -> double {
      const ServedSymbol& s = symbols_[i];
      switch (sort.key) {
        case SortKey::Close:
          return s.bars.back().Close;
        case SortKey::Volume:
          return s.bars.back().Volume;
        case SortKey::Change:
          return LastChange(s);
        case SortKey::Symbol:
        case SortKey::Company:
          break;
      }
      return 0;
    };
    auto text = [&](std::size_t i) -> const std::string& {
      return sort.key == SortKey::Company ? symbols_[i].company : symbols_[i].symbol;
    };
    const bool by_text = sort.key == SortKey::Symbol || sort.key == SortKey::Company;
    // stable_sort keeps the list order among equal keys, such as two symbols with the same last
    // close.
    std::stable_sort(indexes.begin(), indexes.end(), [&](std::size_t a, std::size_t b) {
      // Descending swaps the arguments instead of negating the result, which keeps a strict weak
      // ordering.
      if (by_text) return sort.descending ? text(b) < text(a) : text(a) < text(b);
      return sort.descending ? key(b) < key(a) : key(a) < key(b);
    });
  }
  return Arrays(indexes);
}

TcSymbolArrays ServerData::GetAllSymbols() {
  return GetListSymbols(0);
}

std::int32_t ServerData::FindSymbol(const std::string& symbol) {
  // The name is trimmed and upper-cased but not cut to kMaxSymbolBytes before comparing.
  const std::string wanted = Upper(std::string(TrimView(symbol)));
  for (std::size_t i = 0; i < symbols_.size(); ++i)
    if (symbols_[i].symbol == wanted) return static_cast<std::int32_t>(i + 1);
  return 0;
}

bool ServerData::HasData(std::int32_t handle) {
  const ServedSymbol* s = ByHandle(handle);
  return s != nullptr && !s->bars.empty();
}

std::string ServerData::GetCompanyName(std::int32_t handle) {
  const ServedSymbol* s = ByHandle(handle);
  return s ? s->company : std::string();
}

TcPriceHistory ServerData::GetPriceHistory(std::int32_t handle, std::int32_t) {
  const ServedSymbol* s = ByHandle(handle);
  if (!s) return {};
  const auto& b = s->bars;
  TcPriceHistory h;
  // Each array is trimmed on its own, so open and close can differ in length.
  h.open = NewestFirst<float>(*s, b, "open", [](const PriceRec& r) { return r.Open; });
  h.high = NewestFirst<float>(*s, b, "high", [](const PriceRec& r) { return r.High; });
  h.low = NewestFirst<float>(*s, b, "low", [](const PriceRec& r) { return r.Low; });
  h.close = NewestFirst<float>(*s, b, "close", [](const PriceRec& r) { return r.Close; });
  h.volume = NewestFirst<std::int32_t>(*s, b, "volume",
                                       [](const PriceRec& r) { return ToVolume(r.Volume); });
  h.date = NewestFirst<std::int32_t>(*s, b, "date",
                                     [](const PriceRec& r) { return ToYyyymmdd(r.Date); });
  return h;
}

std::vector<float> ServerData::GetBalanceOfPower(std::int32_t handle, std::int32_t) {
  const ServedSymbol* s = ByHandle(handle);
  if (!s) return {};
  return NewestFirst<float>(*s, s->balance_of_power, "bop", [](float v) { return v; });
}

std::vector<float> ServerData::GetMoneyStream(std::int32_t handle, std::int32_t) {
  const ServedSymbol* s = ByHandle(handle);
  if (!s) return {};
  return NewestFirst<float>(*s, s->money_stream, "ms", [](float v) { return v; });
}

}  // namespace tickwise::tcserver
