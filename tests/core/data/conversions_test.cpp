#include "core/data/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "core/common/day_number.h"
#include "core/common/errors.h"

namespace tickwise {
namespace {

TEST(DayNumber, KnownDays) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDate(1970, 1, 1), 25569);
  EXPECT_EQ(EncodeDate(2005, 1, 4), 38356);
  EXPECT_EQ(DecodeDate(38356), (CivilDate{2005, 1, 4}));
  EXPECT_EQ(DecodeDate(-1), (CivilDate{1899, 12, 29}));
  EXPECT_EQ(DayOfWeek(EncodeDate(2005, 1, 7)), 6);  // a Friday
  EXPECT_EQ(DayOfWeek(0), 7);                       // 1899-12-30 was a Saturday
}

TEST(DayNumber, RoundTripsEveryDayOfFourCenturies) {
  for (int n = EncodeDate(1800, 1, 1); n < EncodeDate(2200, 1, 1); n += 1) {
    const CivilDate d = DecodeDate(n);
    ASSERT_EQ(EncodeDate(d.year, d.month, d.day), n);
  }
}

TEST(DayNumber, ImpossibleDatesAreRefused) {
  for (auto [y, m, d] : {std::tuple{2005, 2, 30},
                         {2005, 13, 1},
                         {2005, 0, 10},
                         {2005, 4, 31},
                         {1900, 2, 29},
                         {2005, 1, 0},
                         {0, 1, 1}}) {
    EXPECT_FALSE(TryEncodeDate(y, m, d)) << y << "-" << m << "-" << d;
    EXPECT_THROW(EncodeDate(y, m, d), EConvertError);
  }
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29));
}

// The remembered month gives the date YymmddToDate gives, or none where it throws: every day
// (valid or not) of runs of months, years of every form and numbers whose year part wraps.
TEST(YymmddDates, LikeYymmddToDate) {
  auto check = [](YymmddDates& dates, std::int32_t n) {
    std::optional<double> plain;
    try {
      plain = YymmddToDate(n);
    } catch (const EConvertError&) {
    }
    ASSERT_EQ(dates.Date(n), plain) << n;
  };
  YymmddDates dates;
  for (std::int32_t yy : {0,    5,    8,    9,    50,   99,    100,   105,   199,   200,
                          1899, 1900, 2000, 2024, 9999, 10000, 65535, 65536, 65537, 99999}) {
    for (std::int32_t month = 0; month <= 13; ++month)
      for (std::int32_t day = 0; day <= 32; ++day) check(dates, (yy * 100 + month) * 100 + day);
  }
  std::mt19937 random(5);
  for (int trial = 0; trial < 100000; ++trial)
    check(dates, static_cast<std::int32_t>(random() % 1000000000));
}

struct MbfCase {
  std::uint8_t bytes[4];
  double value;
};

TEST(MbfToFloat, KnownValues) {
  const MbfCase cases[] = {
      {{0x00, 0x00, 0x00, 0x81}, 1.0},
      {{0x00, 0x00, 0x80, 0x81}, -1.0},
      {{0x00, 0x00, 0x20, 0x84}, 10.0},
      {{0x12, 0x34, 0x56, 0x00}, 0.0},  // exponent byte 0 is zero whatever the rest
      {{0x00, 0x00, 0x00, 0x80}, 0.5},
      {{0x00, 0x00, 0x48, 0x87}, 100.0},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<double>(MbfToFloat(c.bytes)), c.value);
}

TEST(MbfToFloat, WriterRoundTrips) {
  for (double v : {1.0, -1.0, 10.0, 123.4375, 0.015625, 98765.5, -0.75}) {
    std::uint8_t b[4];
    FloatToMbf(v, b);
    EXPECT_EQ(static_cast<double>(MbfToFloat(b)), v);
  }
  std::uint8_t b[4];
  FloatToMbf(0.0, b);
  EXPECT_EQ(b[3], 0);
}

struct YymmddCase {
  double number;
  int year, month, day;
};

TEST(YymmddToDate, YearRules) {
  const YymmddCase cases[] = {
      {81231, 2008, 12, 31},     // year digits 08
      {91231, 1909, 12, 31},     // year digits 09
      {50104, 2005, 1, 4},       // five digits, year digit 5
      {990104, 1999, 1, 4},      // six digits, year 99
      {1050104, 2005, 1, 4},     // YYYMMDD: year part 105 counts from 1900
      {1991231, 2099, 12, 31},   // the last YYYMMDD year
      {20050104, 2005, 1, 4},    // YYYYMMDD
      {20050104.9, 2005, 1, 4},  // the fraction is dropped
      {2000228, 200, 2, 28},     // a year part of 200 and above is the year itself
  };
  for (const auto& c : cases) {
    const CivilDate d = DecodeDate(YymmddToDate(c.number));
    EXPECT_EQ(d, (CivilDate{c.year, c.month, c.day})) << c.number;
  }
}

TEST(YymmddToDate, ImpossibleDatesThrow) {
  for (double x : {0.0, 20050230.0, 99999999.0, 20051301.0, -5.0, 1e12, std::nan("")})
    EXPECT_THROW(YymmddToDate(x), EConvertError) << x;
}

}  // namespace
}  // namespace tickwise

#include "core/common/text_convert.h"

namespace tickwise {
namespace {

TEST(ParseFloat, FastAndGeneralPathsAgree) {
  // Values on both sides of the fast path's limits must round exactly as strtod does.
  for (const char* text :
       {"0", "-0", "1.5", "42.67", "0.1", "123456789012345", "1234567890123456",
        "0.0000000000000000000001", "0.00000000000000000000001", "9007199254740993", "+3.25",
        "-1e3", "2.5E-3", "12.", ".5", "00012.500"}) {
    const double expected = std::strtod(text, nullptr);
    auto got = TryParseFloat(text, '.');
    ASSERT_TRUE(got) << text;
    EXPECT_EQ(*got, expected) << text;
  }
  for (const char* bad : {"", "-", ".", "1.2.3", "1,5", "abc", "1e", "e5", "1x"})
    EXPECT_FALSE(TryParseFloat(bad, '.')) << bad;
  EXPECT_EQ(*TryParseFloat(" 12,5 ", ','), 12.5);
}

// Random decimals around every limit of the fast path (digit counts, fraction lengths, leading
// zeros, 2^53) convert to the very double strtod gives.
TEST(ParseFloat, RandomDecimalsMatchStrtod) {
  std::mt19937 random(2024);
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    if (random() % 4 == 0) text += '-';
    const int zeros = static_cast<int>(random() % 4);
    const int whole = static_cast<int>(random() % 18);
    const int fraction = static_cast<int>(random() % 26);
    text.append(static_cast<std::size_t>(zeros), '0');
    for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + random() % 10);
    if (fraction > 0 || whole + zeros == 0) text += '.';
    for (int k = 0; k < fraction; ++k) text += static_cast<char>('0' + random() % 10);
    if (whole + zeros + fraction == 0) text += '7';
    const double expected = std::strtod(text.c_str(), nullptr);
    const auto got = TryParseFloat(text, '.');
    ASSERT_TRUE(got) << text;
    ASSERT_EQ(std::memcmp(&*got, &expected, sizeof expected), 0) << text;
  }
}

}  // namespace
}  // namespace tickwise
