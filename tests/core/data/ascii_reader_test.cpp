/*
 * Drives TAsciiFileReader over text price files written into one temporary folder, and checks what
 * Load detects and produces. Detection covers the heading lines, separator, format and whether
 * dates are text. The output is the data file written under a name drawn from a TempNameService
 * rooted in a second folder, the records kept in memory, and the messages sent to a recording
 * sink. The fixture builds a new reader for every load, while the name service, sink and both
 * folders last for the whole test. Two random field generators feed a test that loads each file
 * with and without the fast line parse and requires identical results.
 */
#include "core/data/ascii_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/common/day_number.h"
#include "core/common/line_reader.h"
#include "core/common/safe_file.h"
#include "core/common/texts.h"
#include "core/data/data_file.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

class AsciiReaderTest : public ::testing::Test {
 protected:
  // Loads `content` written as `name`; the reader stays for inspection.
  TAsciiFileReader& Load(const std::string& content, const std::string& name = "TEST.csv",
                         LocaleFormat locale = {}) {
    // Each call replaces the source file and the reader. Data files of earlier loads stay in
    // home_, which is why later Leftovers counts include them.
    source_ = data_.Write(name, content);
    reader_ = std::make_unique<TAsciiFileReader>(temp_names_, messages_, locale);
    reader_->Load(source_);
    return *reader_;
  }
  // Reads back the data file the last reader wrote, not the records the reader keeps in memory.
  std::vector<PriceRec> Records() { return ReadAllRecords(reader_->DataFile); }
  // Files left in the program folder.
  std::vector<std::string> Leftovers() { return home_.Names(); }

  TempDir home_;
  TempDir data_;
  // Declared after home_, so home_ is already built when its path is taken; members initialise in
  // declaration order.
  TempNameService temp_names_{home_.path()};
  RecordingMessageSink messages_;
  std::unique_ptr<TAsciiFileReader> reader_;
  std::string source_;
};

struct ProbeCase {
  const char* name;
  const char* content;
  int header_lines;
  char separator;
  int format;
  bool dated_text;
};

TEST_F(AsciiReaderTest, ProbeFindsSeparatorHeadingAndFormat) {
  // Lines before the first one taken as data count as HeaderLines, blank lines included, so the
  // titles case counts three. Without a naming heading, format is the number of values after the
  // date: five numbers give 5 and six give 6. A date that cannot exist, such as month 13 and day
  // 45, makes its line a heading.
  const ProbeCase cases[] = {
      {"heading and comma", "Date,Open,High,Low,Close,Volume\n20050104,1,2,0.5,1.5,100\n", 1, ',',
       5, false},
      {"blank runs", "050104   2.5     3   \n050105 2.6 4\n", 0, ' ', 2, false},
      {"tabs", "1/4/2005\t1\t2\t3\n", 0, '\t', 3, true},
      {"titles before data", "ACME CORP\n\nprices in USD\n990104,10\n", 3, ',', 1, false},
      {"comma equals blanks is skipped", "1/4/99, 10\n1/5/99,11,12,13\n", 1, ',', 3, true},
      {"bad date is heading", "13/45/2005,1\n1/5/2005,2\n", 1, ',', 1, true},
      {"number heading is data", "2005 prices\n", 0, ' ', 1, false},
      {"six numbers", "20050104,1,2,3,4,5,6\n", 0, ',', 6, false},
      {"iso date with US locale", "2005-01-04,12.5\n", 0, ',', 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& r = Load(c.content);
    EXPECT_EQ(r.HeaderLines, c.header_lines);
    EXPECT_EQ(r.Separator, c.separator);
    EXPECT_EQ(r.Format, c.format);
    EXPECT_EQ(r.DatedText, c.dated_text);
  }
}

// Title is the file's base name without the extension, here ACME. The five heading names map the
// five values in their order.
TEST_F(AsciiReaderTest, ConvertsColumnsByCount) {
  auto& r =
      Load("Date,Open,High,Low,Close,Volume\n20050104,1,2,0.5,1.5,100\n20050105,1.5,2.5,1,2,200\n",
           "/ACME.csv");
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.Title, "ACME");
  EXPECT_EQ(r.Count, 2);
  auto recs = Records();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].Date, EncodeDate(2005, 1, 4));
  EXPECT_EQ(recs[0].Open, 1.0f);
  EXPECT_EQ(recs[0].High, 2.0f);
  EXPECT_EQ(recs[0].Low, 0.5f);
  EXPECT_EQ(recs[0].Close, 1.5f);
  EXPECT_EQ(recs[0].Volume, 100.0f);
  EXPECT_EQ(recs[1].Close, 2.0f);
}

// Dates that fall from line to line are reversed, so the two loads must give the same records in
// the same order.
TEST_F(AsciiReaderTest, NewestFirstGivesTheSameDataFile) {
  auto& a = Load("20050104,1\n20050105,2\n20050106,3\n", "UP.csv");
  ASSERT_TRUE(a.Succeeded());
  auto up = Records();
  auto& b = Load("20050106,3\n20050105,2\n20050104,1\n", "DOWN.csv");
  ASSERT_TRUE(b.Succeeded());
  auto down = Records();
  ASSERT_EQ(up.size(), down.size());
  for (std::size_t i = 0; i < up.size(); ++i) {
    EXPECT_EQ(up[i].Date, down[i].Date);
    EXPECT_EQ(up[i].Close, down[i].Close);
  }
  EXPECT_EQ(b.Count, 3);
  EXPECT_EQ(Leftovers().size(), 2u);  // the two results; the unsorted file is gone
}

// A single line with no line end is data, not a heading, so the last line needs no terminator.
TEST_F(AsciiReaderTest, OneLineFileIsAccepted) {
  auto& r = Load("20050104,7.5");
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.Count, 1);
  EXPECT_EQ(Records()[0].Close, 7.5f);
}

struct DateCase {
  const char* line;
  const char* pattern;
  int year, month, day;
};

TEST_F(AsciiReaderTest, DatesInEveryForm) {
  // Pure digit dates follow the yymmdd rules whatever the locale's pattern. Dates with separators
  // follow the pattern's order of day and month, as 31-12-99 under dd-MM-yy shows. Two-digit years
  // 99 and 05 give 1999 and 2005.
  const DateCase cases[] = {
      {"50104,1", "M/d/yyyy", 2005, 1, 4},   // five digits, year digit 5
      {"990104,1", "M/d/yyyy", 1999, 1, 4},  // six digits
      {"20050104,1", "M/d/yyyy", 2005, 1, 4},
      {"1050104,1", "M/d/yyyy", 2005, 1, 4},  // YYYMMDD
      {"12/31/1999,1", "M/d/yyyy", 1999, 12, 31},
      {"31-12-99,1", "dd-MM-yy", 1999, 12, 31},
      {"31.12.1999,1", "dd.MM.yyyy", 1999, 12, 31},
      {"4.1.05,1", "d.M.yy", 2005, 1, 4},
      {"1/4/0005,1", "M/d/yyyy", 2005, 1, 4},      // a year below 9 gets 2000 added
      {"2005-01-04,1", "dd.MM.yyyy", 2005, 1, 4},  // ISO whatever the locale
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    LocaleFormat locale;
    locale.ShortDatePattern = c.pattern;
    auto& r = Load(c.line, "D.csv", locale);
    ASSERT_TRUE(r.Succeeded());
    EXPECT_EQ(DecodeDate(Records()[0].Date), (CivilDate{c.year, c.month, c.day}));
  }
}

// With comma as the decimal separator, the blanks separate the fields, so 12,5 stays one number
// and the two values give format 2.
TEST_F(AsciiReaderTest, DecimalSeparatorFromTheLocale) {
  LocaleFormat locale;
  locale.ShortDatePattern = "dd.MM.yyyy";
  locale.DecimalSeparator = ',';
  auto& r = Load("04.01.2005 12,5 300\n", "EU.txt", locale);
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.Format, 2);
  EXPECT_EQ(Records()[0].Close, 12.5f);
  EXPECT_EQ(Records()[0].Volume, 300.0f);
}

struct NamedCase {
  const char* name;
  const char* content;
  int format;
  float open, high, low, close, volume, openint;
};

TEST_F(AsciiReaderTest, HeadingNamesTheColumns) {
  // Heading names choose the field of each column in any order and case. An unnamed column such as
  // Adj Close or Dividend is skipped, and a field without a column reads as 0. Format 5 still
  // holds opens with no volume, and format 6 adds open interest.
  const NamedCase cases[] = {
      {"web download", "Date,Open,High,Low,Close,Adj Close,Volume\n2005-01-04,1,4,0.5,2,1.9,700\n",
       5, 1, 4, 0.5f, 2, 700, 0},
      {"any order and case", "date,CLOSE,volume,high,low\n20050104,2,700,4,0.5\n", 4, 0, 4, 0.5f, 2,
       700, 0},
      {"OI", "Date Open High Low Close Volume OI\n20050104 1 4 0.5 2 700 55\n", 6, 1, 4, 0.5f, 2,
       700, 55},
      {"close and volume", "Date,Close,Volume\n20050104,2,700\n", 2, 0, 0, 0, 2, 700, 0},
      {"unnamed extra column is skipped", "Date,Close,Dividend\n20050104,2,0.1\n", 1, 0, 0, 0, 2, 0,
       0},
      {"byte-order mark before the heading",
       "\xEF\xBB\xBF"
       "Date,Open,High,Low,Close,Adj Close,Volume\n2005-01-04,1,4,0.5,2,1.9,700\n",
       5, 1, 4, 0.5f, 2, 700, 0},
      {"byte-order mark before the first data line",
       "\xEF\xBB\xBF"
       "20050104,1,4,0.5,2,700\n",
       5, 1, 4, 0.5f, 2, 700, 0},
      {"opens without volume give candles", "Date,Open,High,Low,Close\n20050104,1,4,0.5,2\n", 5, 1,
       4, 0.5f, 2, 0, 0},
      {"opens and open interest without volume",
       "Date,Open,High,Low,Close,OI\n20050104,1,4,0.5,2,9\n", 6, 1, 4, 0.5f, 2, 0, 9},
      {"count decides without a heading", "20050104,1,4,0.5,2,700\n", 5, 1, 4, 0.5f, 2, 700, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& r = Load(c.content);
    ASSERT_TRUE(r.Succeeded());
    EXPECT_EQ(r.Format, c.format);
    // Only the first record is checked; its absent fields must be exactly 0.
    const PriceRec rec = Records()[0];
    EXPECT_EQ(rec.Open, c.open);
    EXPECT_EQ(rec.High, c.high);
    EXPECT_EQ(rec.Low, c.low);
    EXPECT_EQ(rec.Close, c.close);
    EXPECT_EQ(rec.Volume, c.volume);
    EXPECT_EQ(rec.OpenInt, c.openint);
  }
}

TEST_F(AsciiReaderTest, AByteOrderMarkLosesNoLine) {
  // The byte-order mark is stripped from the first line instead of making it a heading, so
  // HeaderLines stays 0 and both lines count.
  auto& r = Load(
      "\xEF\xBB\xBF"
      "20050104,1\n20050105,2\n");
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.HeaderLines, 0);
  EXPECT_EQ(r.Count, 2);
}

// The reversal of a newest-first file writes a second data file. A folder planted under the name
// the reversal would take is neither written into nor removed: the name is passed over, the load
// succeeds with the next free name and only the reversed file and the folder stay.
TEST_F(AsciiReaderTest, AReversalPassesOverANameTakenByAFolder) {
  const std::string blocker =
      home_.File(TempNameService::TempFileName(TempNameService::kStartCounter + 2));
  std::filesystem::create_directory(blocker);
  // A file inside the folder keeps it non-empty. The check below shows the folder survived with
  // its contents.
  std::ofstream(blocker + "/keep") << "x";
  auto& r = Load("20050106,3\n20050105,2\n20050104,1\n");
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.Count, 3);
  EXPECT_TRUE(messages_.messages.empty());
  EXPECT_TRUE(std::filesystem::exists(blocker + "/keep"));
  const auto left = Leftovers();
  ASSERT_EQ(left.size(), 2u);
  // The folder's name, relative to home_, must be among the two leftovers, which leaves room for
  // exactly one data file.
  EXPECT_NE(std::find(left.begin(), left.end(), blocker.substr(home_.path().size() + 1)),
            left.end());
}

TEST_F(AsciiReaderTest, BadInputFailsCleanly) {
  struct BadCase {
    const char* name;
    std::string content;
    // A failing load must also report Count 0, leave DataFile empty and leave nothing in home_,
    // even after earlier lines converted.
    bool message;  // a conversion error is shown; an unrecognised file is reported by the caller
  };
  // Seven values exceed the six that format 6 holds. In the too-few case the first line fixes
  // three values, so a later line with one value is a conversion error.
  const BadCase cases[] = {
      {"empty file", "", false},
      {"only headings", "Date,Open,High\nsome title\n", false},
      {"binary garbage", std::string("\x00\x01\xff\xfe\x7f\x80garbage\x00", 14), false},
      {"impossible date later", "20050104,1\n20050230,2\n", true},
      {"text where a number stands", "20050104,1\n20050105,abc\n", true},
      {"too few columns later", "20050104,1,2,3\n20050105,1\n", true},
      {"seven numbers without a heading", "20050104,1,2,3,4,5,6,7\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case because the fixture's sink keeps the messages of every earlier load.
    messages_.messages.clear();
    auto& r = Load(c.content);
    EXPECT_FALSE(r.Succeeded());
    EXPECT_EQ(r.Count, 0);
    EXPECT_TRUE(r.DataFile.empty());
    EXPECT_EQ(messages_.messages.size(), c.message ? 1u : 0u);
    EXPECT_TRUE(Leftovers().empty());
  }
}

TEST_F(AsciiReaderTest, ConversionErrorNamesTheText) {
  // The message quotes the field text exactly as it stands in the file.
  Load("20050104,1\n20050105,1x5\n");
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_NE(messages_.messages[0].find("'1x5' is not a valid floating point value"),
            std::string::npos);
}

// A heading of exactly kMaxLineBytes still reads as one line, and a lone CR ends a line, so both
// dated lines are found.
TEST_F(AsciiReaderTest, LongLinesUpToTheLimitAndCrOnlyLineEnds) {
  std::string heading(LineReader::kMaxLineBytes, 'x');
  auto& r = Load(heading + "\r20050104,1\r20050105,2\r");
  ASSERT_TRUE(r.Succeeded());
  EXPECT_EQ(r.HeaderLines, 1);
  EXPECT_EQ(r.Count, 2);
}

// The records a load keeps in memory are those of its data file, in its order; a longer series
// keeps none, and a failed load none either.
TEST_F(AsciiReaderTest, KeptRecordsAreTheDataFile) {
  // Builds a CRLF file with a Date,Close,Volume heading and count days from 1900-01-01 written as
  // YYYYMMDD. Each close is the day index plus 0.25. Newest first with count 3 writes days 2, 1,
  // 0.
  auto lines = [](int count, bool newest_first) {
    std::string text = "Date,Close,Volume\r\n";
    for (int k = 0; k < count; ++k) {
      const int day = newest_first ? count - 1 - k : k;
      const CivilDate date = DecodeDate(EncodeDate(1900, 1, 1) + day);
      text += std::to_string(date.year * 10000 + date.month * 100 + date.day) + "," +
              std::to_string(day) + ".25,7\r\n";
    }
    return text;
  };
  // Exactly kMaxKeptRecords records are kept in either order; one more keeps none.
  const int limit = static_cast<int>(TSrcFileReader::kMaxKeptRecords);
  const struct {
    std::string content;
    bool kept;
  } cases[] = {
      {"20050104,1\n20050105,2\n", true},
      {"\xEF\xBB\xBF"
       "Date Close\r20050106 3\r20050105 2\r20050104 1",
       true},
      {lines(limit, false), true},
      {lines(limit, true), true},
      {lines(limit + 1, false), false},
      {lines(limit + 1, true), false},
      {"20050104,1\n20050105,abc\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 40));
    auto& r = Load(c.content);
    // Records is empty exactly when the case expects nothing kept. memcmp then demands every byte
    // of each kept record equal the data file's record.
    ASSERT_EQ(r.Records.empty(), !c.kept);
    if (!c.kept) continue;
    const std::vector<PriceRec> file = Records();
    ASSERT_EQ(r.Records.size(), file.size());
    for (std::size_t k = 0; k < file.size(); ++k)
      ASSERT_EQ(std::memcmp(&r.Records[k], &file[k], sizeof(PriceRec)), 0) << k;
  }
}

// A number field of random form: mostly plain decimals, at times the forms only the general parse
// takes (exponents, blanks, long or huge mantissas, signs alone, text) or one it refuses.
std::string RandomNumber(std::mt19937& random, char decimal, bool bad) {
  // Builds count random decimal digits.
  auto digits = [&](int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  // form runs from 0 to 99, so each branch's share is its width in percent. Plain decimals take 70
  // percent, 1 to 5 whole digits and 0 to 3 fraction digits, so a trailing lone separator such as
  // 12. occurs.
  const unsigned form = random() % 100;
  // A minus sign, one time in eight, is kept only by the branches that return text in front.
  std::string text = (random() % 8 == 0) ? "-" : "";
  if (form < 70) return text + digits(1 + random() % 5) + decimal + digits(random() % 4);
  if (form < 76) return text + digits(1 + random() % 12);
  if (form < 80) return text + digits(14 + random() % 8) + decimal + digits(random() % 4);
  if (form < 83) return text + decimal + digits(1 + random() % 3);
  if (form < 86) return text + digits(1 + random() % 3) + "e" + digits(1);
  if (form < 89) return " " + digits(1 + random() % 3) + decimal + digits(2);
  if (form < 91) return digits(2) + decimal + digits(2) + (random() % 2 ? " " : "\x01");
  if (form < 93) return "+" + digits(1 + random() % 4);
  if (form < 96) return digits(1) + decimal + digits(18 + random() % 6);
  // Without bad, forms 96 to 99 all give this fixed 16-digit integer, so refused fields appear
  // only when bad is set.
  if (form < 98 || !bad) return "9007199254740993";
  // A lone minus sign or two digits followed by x.
  if (form < 99) return random() % 2 ? "-" : digits(2) + "x";
  // A number with two decimal separators.
  return "1" + std::string(1, decimal) + "5" + std::string(1, decimal) + "5";
}

// A date field: digits of every length around YYYYMMDD, impossible days and months, decimals,
// signs, and the dates with separators of the locale.
std::string RandomDate(std::mt19937& random, bool dated, int index, bool bad) {
  // index counts days from 1995-01-02, so consecutive lines get consecutive days.
  const CivilDate day = DecodeDate(EncodeDate(1995, 1, 2) + index);
  char text[40];
  if (dated) {
    // Adding 1 when bad is false keeps form 0, the 30th of February, out of good lines. Odd forms
    // write M/D/YYYY and even forms YYYY-MM-DD.
    const unsigned form = random() % 50 + (bad ? 0 : 1);
    if (form == 0) return "2005-02-30";
    if (form == 1) return " 1/4/2005";
    std::snprintf(text, sizeof text, form % 2 ? "%d/%d/%d" : "%04d-%02d-%02d",
                  form % 2 ? day.month : day.year, form % 2 ? day.day : day.month,
                  form % 2 ? day.year : day.day);
    return text;
  }
  // A bad line picks form 0 (day 32) or form 1 (month 13). Otherwise forms 2 to 61 apply, where 2
  // to 8 are rare variants and the other 53 are plain YYYYMMDD.
  const unsigned form = bad ? random() % 2 : 2 + random() % 60;
  if (form == 0) return std::to_string(day.year * 10000 + day.month * 100 + 32);
  if (form == 1) return std::to_string(day.year * 10000 + 1300 + day.day);
  if (form == 2) return std::to_string(day.year * 10000 + day.month * 100 + day.day) + ".5";
  if (form == 3) return "+" + std::to_string(day.year * 10000 + day.month * 100 + day.day);
  if (form == 4) return std::to_string((day.year - 1900) * 10000 + day.month * 100 + day.day);
  if (form == 5) return std::to_string((day.year % 100) * 10000 + day.month * 100 + day.day);
  if (form == 6) return "0" + std::to_string(day.year * 10000 + day.month * 100 + day.day);
  if (form == 7) return "70000" + std::to_string(1000 + day.month * 100 + day.day).substr(1);
  if (form == 8) return "1" + std::to_string(day.year * 10000 + day.month * 100 + day.day);
  return std::to_string(day.year * 10000 + day.month * 100 + day.day);
}

// Every file the fast parse of common lines reads gives the data file, the count and the messages
// the general parse alone gives: random files of every separator, decimal separator, heading,
// column count, line end and date form, with fields of the forms only the general parse takes and
// with errors.
TEST_F(AsciiReaderTest, FastLinesGiveWhatTheGeneralParseGives) {
  // A fixed seed makes every run build the same 1500 files, so a failure replays.
  std::mt19937 random(2024);
  int loaded = 0;
  for (int file = 0; file < 1500; ++file) {
    const char separator = ",\t "[random() % 3];
    // A decimal comma is chosen only when the separator is not a comma, one file in three of
    // those.
    const char decimal = separator == ',' || random() % 3 != 0 ? '.' : ',';
    const bool dated = random() % 4 == 0;
    const int numbers = 1 + static_cast<int>(random() % 6);
    static const char* const kLineEnds[] = {"\n", "\r\n", "\r"};
    const char* const line_end = kLineEnds[random() % 3];
    const int lines = 1 + static_cast<int>(random() % 40);
    const bool rare_forms = random() % 3 == 0;
    // One file in four has a line with an error: a date or a number the reader refuses, or too
    // few numbers.
    const int bad_line = random() % 4 == 0 ? static_cast<int>(random() % lines) : -1;
    std::string content;
    if (random() % 3 == 0) {
      content = "Date";
      for (const char* name : {"Open", "High", "Low", "Close", "Volume", "OpenInt"}) {
        // A name is left out one time in three, but only with fewer than six numbers, so a
        // six-number heading always names all its columns.
        if (numbers + 1 < 7 && random() % 3 == 0) continue;
        content += separator;
        content += name;
      }
      content += line_end;
    }
    for (int k = 0; k < lines; ++k) {
      const bool bad = k == bad_line;
      const unsigned error = bad ? random() % 3 : 3;
      const std::string date = RandomDate(random, dated, rare_forms ? k : k * 2, error == 0);
      // Ordinary files lead one line in twenty with two blanks; rare-form files never do.
      std::string line = rare_forms || random() % 20 != 0 ? date : std::string("  ") + date;
      // Error 1 drops one field, making the line too short. Otherwise one line in thirty gets an
      // extra field.
      const int fields = numbers + (error == 1 ? -1 : random() % 30 == 0);
      for (int f = 0; f < fields; ++f) {
        line += separator;
        if (random() % 25 == 0) line += separator;  // an empty field
        const std::string number =
            rare_forms || error == 2
                ? RandomNumber(random, decimal, error == 2)
                : std::to_string(random() % 10000) + decimal + std::to_string(random() % 100);
        line += number;
      }
      if (random() % 30 == 0) line += separator;
      // A line in forty becomes empty, never the bad one, so the planned error always stays in the
      // file.
      if (!bad && random() % 40 == 0) line = "";
      content += line;
      // The last line gets a line end only half the time.
      if (k + 1 < lines || random() % 2) content += line_end;
    }
    SCOPED_TRACE(content);
    LocaleFormat locale;
    locale.DecimalSeparator = decimal;
    // Every file is written to the same path, overwriting the previous one.
    const std::string path = data_.Write("RANDOM.csv", content);
    struct Outcome {
      bool succeeded;
      std::int32_t count;
      std::vector<std::string> messages;
      std::string data;
    };
    // Each load gets its own sink and reader. The shared name service gives the two loads
    // different data-file names, so results are compared by content. Deleting each data file keeps
    // home_ from filling.
    auto load = [&](bool fast) {
      RecordingMessageSink messages;
      TAsciiFileReader reader(temp_names_, messages, locale);
      reader.SetFastLines(fast);
      reader.Load(path);
      Outcome outcome{reader.Succeeded(), reader.Count, messages.messages, ""};
      if (reader.Succeeded()) {
        outcome.data = ReadFileContents(reader.DataFile);
        DeleteFileQuietly(reader.DataFile);
      }
      return outcome;
    };
    const Outcome general = load(false);
    const Outcome fast = load(true);
    loaded += general.succeeded;
    ASSERT_EQ(fast.succeeded, general.succeeded);
    ASSERT_EQ(fast.count, general.count);
    // Equal message lists show that both parses fail on the same line with the same text.
    ASSERT_EQ(fast.messages, general.messages);
    ASSERT_EQ(fast.data, general.data);
  }
  // Most files load; the others end in every kind of error.
  EXPECT_GT(loaded, 800);
}

// Unlike an unrecognised file, a missing file is reported by the reader itself, quoting the path,
// and no temporary file is made.
TEST_F(AsciiReaderTest, AMissingFileIsReportedByTheReader) {
  TAsciiFileReader r(temp_names_, messages_);
  r.Load(data_.File("nope.csv"));
  EXPECT_FALSE(r.Succeeded());
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0],
            std::string(texts::kFileNotFound) + "\"" + data_.File("nope.csv") + "\"");
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(AsciiReaderTest, EmptyNameTouchesNothing) {
  TAsciiFileReader r(temp_names_, messages_);
  r.Load("");
  EXPECT_EQ(r.Count, 0);
  EXPECT_TRUE(r.DataFile.empty());
  // An unchanged counter shows that no temporary name was drawn.
  EXPECT_EQ(temp_names_.TempCounter(), TempNameService::kStartCounter);
}

}  // namespace
}  // namespace tickwise
