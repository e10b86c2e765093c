// Deterministic sample price series of our own making, and writers of ASCII price files, for
// the bundled samples, the tests and the benchmarks. Nothing here is read from elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/price_rec.h"

namespace tickwise::samples {

// A random walk of trading days (Monday to Friday) from `first_day` (a day number), seeded so
// that the same arguments always give the same bars.
std::vector<PriceRec> GenerateSeries(std::uint32_t seed, int count, double first_day,
                                     double start_price, bool with_open_interest = false);

enum class DateStyle { Yyyymmdd, Yymmdd, Iso, MonthDayYear };

struct AsciiStyle {
  char separator = ',';
  DateStyle dates = DateStyle::Yyyymmdd;
  int numbers = 5;  // 1..6 columns after the date, meaning as the column count says
  bool newest_first = false;
  std::string heading;     // written as the first line when not empty
  bool adj_close = false;  // writes Date,Open,High,Low,Close,Adj Close,Volume columns
  int decimals = 2;
};

std::string FormatAsciiLine(const PriceRec& r, const AsciiStyle& style);
void WriteAsciiFile(const std::string& path, const std::vector<PriceRec>& bars,
                    const AsciiStyle& style);

// Writes the bundled sample set into `dir` (created when missing); returns the paths written.
std::vector<std::string> WriteSampleSet(const std::string& dir);

}  // namespace tickwise::samples
