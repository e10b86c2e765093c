/*
 * FormatPicture is checked against picture strings of the chart, a decimal separator it is given,
 * the general form used for an empty picture, and values passed as singles. PictureStep is checked
 * for the smallest step each picture can show. Each row of the main table pairs a picture, a long
 * double value and the exact text expected. A failure prints the picture and the value, so a bad
 * row can be found in the table.
 */
#include "core/render/number_picture.h"

#include <gtest/gtest.h>

namespace tickwise {
namespace {

struct PictureCase {
  const char* picture;
  long double value;
  const char* expected;
};

TEST(NumberPicture, FormatsThePicturesOfTheChart) {
  // Sections split by ';' serve positive, negative and zero values, as " +#0.0#; -##0.0#; 0.0"
  // shows, printing " 0.0" for 0. '#' drops a digit that would be zero, so " ####" prints only " "
  // for 0 and " +##.#0 " prints " +.50 " for 0.5, while '0' always prints its digit. Decimal
  // places past the last '0' are shown only when nonzero: 12.5 in " ###0.#0## " gives " 12.50 "
  // and 12.123456 gives " 12.1235 ".
  const PictureCase cases[] = {
      // The worked examples.
      {" ###0.#0## ", 12.5L, " 12.50 "},
      {" ###0.#0## ", 12.123456L, " 12.1235 "},
      {" +##0.#0 ; -##0.#0 ", -3.456L, " -3.46 "},
      {" +##0.#0 ; -##0.#0 ", 3.456L, " +3.46 "},
      // Price scale labels by grid step.
      {" ##0.#0", 2.5L, " 2.50"},
      {" ##0.#0", 2.75L, " 2.75"},
      {" ##0.##0", 0.52L, " 0.520"},
      {" ##0.0", 11, " 11.0"},
      {" ####0", 160, " 160"},
      {" ####0", 0, " 0"},
      // Change of the last bar and last close.
      {" +###0.#0##; -###0.#0##", 0.25L, " +0.25"},
      {" +###0.#0##; -###0.#0##", -0.25L, " -0.25"},
      {" ###0.#0## ", 10, " 10.00 "},
      // Reference levels.
      {" +####0 ; -####0 ", 50, " +50 "},
      {" +####0 ; -####0 ", -100, " -100 "},
      {" +#0.0#; -##0.0#; 0.0", 0, " 0.0"},
      {" +#0.0#; -##0.0#; 0.0", 2.5L, " +2.5"},
      {" +#0.0#; -##0.0#; 0.0", -2.25L, " -2.25"},
      {" ####0 ", 1500, " 1500 "},
      // Value texts.
      {" #0.00## ; -#0.00## ", 7.5L, " 7.50 "},
      {" #0.00## ; -#0.00## ", -0.123456L, " -0.1235 "},
      {" +##.#0 ", 55.123L, " +55.12 "},
      {" +##.#0 ", 0.5L, " +.50 "},
      {" ##0.0 Mil", 1.5L, " 1.5 Mil"},
      {" ####", 1234.6L, " 1235"},
      {" ####", 0, " "},
      // Countdown numbers.
      {"##", 13, "13"},
      {" ## ", 5, " 5 "},
      // Rounding is half away from zero; all integer digits are shown.
      {" ##0.#0", 2.125L, " 2.13"},
      {"0.00", -2.125L, "-2.13"},
      {"0.00", -0.001L, "0.00"},
      {"#0", 123456789, "123456789"},
      {"0.0", 9.96L, "10.0"},
      // Sections that are empty fall back to the first.
      {"0.0;;zero", -1.25L, "-1.3"},
      {"0.0;(0.0);", 0, "0.0"},
      {"0.0;(0.0)", -1.25L, "(1.3)"},
  };
  // Every case is checked, even after a failure, so one run reports all bad rows.
  for (const auto& c : cases)
    EXPECT_EQ(FormatPicture(c.picture, c.value), c.expected)
        << "picture \"" << c.picture << "\" value " << static_cast<double>(c.value);
}

TEST(NumberPicture, UsesTheDecimalSeparatorGiven) {
  // The third argument replaces only the '.' printed in the result; a picture without decimals is
  // unchanged.
  EXPECT_EQ(FormatPicture(" ###0.#0## ", 12.5L, ','), " 12,50 ");
  EXPECT_EQ(FormatPicture(" ####0", 12, ','), " 12");
}

TEST(NumberPicture, EmptyPictureGivesTheGeneralForm) {
  // With no picture, up to 15 significant digits are shown, as 1.23456789012346E17 shows, and very
  // large or very small values switch to an 'E' exponent without a '+' sign or leading zeros.
  EXPECT_EQ(FormatPicture("", 12.5L), "12.5");
  EXPECT_EQ(FormatPicture("", -3), "-3");
  EXPECT_EQ(FormatPicture("", 0.1L), "0.1");
  EXPECT_EQ(FormatPicture("", 1e20L), "1E20");
  EXPECT_EQ(FormatPicture("", 0.000001L), "1E-6");
  EXPECT_EQ(FormatPicture("", 123456789012345678.0L), "1.23456789012346E17");
  EXPECT_EQ(FormatPicture("", 2.5L, ','), "2,5");
}

TEST(NumberPicture, SinglesAreFormattedFromTheirStoredValue) {
  // 0.285 as a single is slightly less than 0.285.
  EXPECT_EQ(FormatPicture("0.00", static_cast<long double>(0.285f)), "0.28");
  EXPECT_EQ(FormatPicture(" ###0.#0## ", static_cast<long double>(10.25f)), " 10.25 ");
}

TEST(NumberPicture, TheSmallestStepAPictureShows) {
  struct Row {
    const char* picture;
    long double step;
  };
  for (const Row row : {Row{" ##0.##0", 0.001L}, Row{" ##0.#0", 0.01L}, Row{" ##0.0", 0.1L},
                        Row{" ####0", 1}, Row{" +#0.0#; -##0.0#; 0.0", 0.01L}, Row{"", 1}}) {
    // The step is the place of the last digit the first section shows, whether it is '#' or '0': "
    // ##0.##0" gives 0.001. An empty picture gives 1. The values are compared within a tolerance
    // because 0.001 and 0.01 have no exact binary form.
    EXPECT_NEAR(static_cast<double>(PictureStep(row.picture)), static_cast<double>(row.step), 1e-12)
        << row.picture;
  }
}

}  // namespace
}  // namespace tickwise
