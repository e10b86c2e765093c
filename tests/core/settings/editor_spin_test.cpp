/*
 * Checks the pure helpers behind a numeric spin editor. ParseSpinText turns typed text into a
 * value inside a SpinRange, or refuses it. StepSpinValue moves a value by whole increments and
 * keeps it in the range. FormatSpinValue prints a value with a given number of decimals and drops
 * the trailing zeros.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/settings/spin_value.h"

namespace tickwise {
namespace {

constexpr SpinRange kLines{1, 3, 1, 0};
constexpr SpinRange kPercent{0, 100, 0.01, 3};

TEST(EditorSpinTest, TypedTextsWithinTheRangeAreTaken) {
  struct Case {
    const char* text;
    double value;
  };
  // Accepted forms include surrounding spaces, a leading plus, and a bare leading or trailing
  // point. When ',' is passed as the separator, a decimal comma is accepted too, as in "0,125".
  for (const Case c : {Case{"2.5", 2.5}, Case{" 3 ", 3}, Case{"0,125", 0.125}, Case{"+7", 7},
                       Case{"100", 100}, Case{".5", 0.5}, Case{"5.", 5}}) {
    const auto value = ParseSpinText(c.text, kPercent, ',');
    ASSERT_TRUE(value) << c.text;
    EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
  }
  EXPECT_EQ(ParseSpinText("2", kLines), 2);
}

TEST(EditorSpinTest, TextsThatAreNoNumberOfTheRangeAreRefused) {
  // "0.0001" has four decimals, while the accepted "0,125" has three. "1,5" fails because, without
  // the ',' argument, a comma is not a separator.
  for (const char* text : {"", "  ", "abc", "nan", "NaN", "inf", "1e2", "2.5.1", "-1", "100.001",
                           "0.0001", "1,5", "--2", "+", ".", "12a", "0x10", "99999999999999999999"})
    EXPECT_FALSE(ParseSpinText(text, kPercent)) << text;
  // With kLines any decimal point is refused, even in "1.0", as are the out-of-range values 0, 4
  // and -2.
  for (const char* text : {"0", "4", "2.5", "1.0", "-2"})
    EXPECT_FALSE(ParseSpinText(text, kLines)) << text;
}

TEST(EditorSpinTest, StepsMoveByTheIncrementWithinTheRange) {
  EXPECT_DOUBLE_EQ(StepSpinValue(2.5, 1, kPercent), 2.51);
  EXPECT_DOUBLE_EQ(StepSpinValue(0.3, 3, {0, 10, 0.1, 2}), 0.6);  // no 0.6000000001
  // A step past an end stops at that end: 99.995 + 0.01 gives 100, and below 0.005 - 0.01 gives 0.
  EXPECT_DOUBLE_EQ(StepSpinValue(99.995, 1, kPercent), 100);
  EXPECT_DOUBLE_EQ(StepSpinValue(0.005, -1, kPercent), 0);
  EXPECT_DOUBLE_EQ(StepSpinValue(3, 1, kLines), 3);
  EXPECT_DOUBLE_EQ(StepSpinValue(0, -1, kLines), 1);  // a value from a file outside the range
  // NaN also comes back as kLines' lowest value, 1.
  EXPECT_DOUBLE_EQ(StepSpinValue(std::nan(""), 1, kLines), 1);
}

TEST(EditorSpinTest, ValuesAreShownWithoutTrailingZeros) {
  EXPECT_EQ(FormatSpinValue(13, 2), "13");
  EXPECT_EQ(FormatSpinValue(2.5, 3), "2.5");
  EXPECT_EQ(FormatSpinValue(1.25, 2, ','), "1,25");
  // Rounding comes before trimming: 0.0249999 at three decimals becomes 0.025. -0.0001 at two
  // decimals rounds to zero and prints without a minus sign.
  EXPECT_EQ(FormatSpinValue(0.0249999, 3), "0.025");
  EXPECT_EQ(FormatSpinValue(-0.0001, 2), "0");
  EXPECT_EQ(FormatSpinValue(2.0000000298, 2), "2");
  EXPECT_EQ(FormatSpinValue(100, 0), "100");
}

}  // namespace
}  // namespace tickwise
