/*
 * Builds repeatable daily bar series from a seeded generator and writes them as text price files
 * in several column and date layouts. GenerateSeries walks forward one day at a time, skipping
 * days whose DayOfWeek is 1 or 7, and derives each bar from the previous close. FormatAsciiLine
 * turns one bar into a date field followed by separated numbers chosen by AsciiStyle.
 * WriteAsciiFile adds the heading and line order. WriteSampleSet combines these into five fixed
 * files under dir/ascii, each with its own seed.
 */
#include "samplegen/sample_data.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/common/errors.h"
#include "core/common/day_number.h"
#include "core/common/program_dir.h"

namespace tickwise::samples {

namespace {
// A small, fixed generator so that samples are the same on every machine.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    // The state advances by a fixed increment, and the two multiply-xorshift rounds mix it, so the
    // same seed always yields the same sequence on any platform.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  // Roughly normal: the sum of four uniforms, centred and scaled.
  double Normal() { return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0) * 1.7320508; }

 private:
  std::uint64_t state_;
};

// Rounds to cents, e.g. 18.456 becomes 1845.6, then 1846, then 18.46.
double Round2(double v) {
  return std::round(v * 100.0) / 100.0;
}
}  // namespace

std::vector<PriceRec> GenerateSeries(std::uint32_t seed, int count, double first_day,
                                     double start_price, bool with_open_interest) {
  SplitMix rng(seed);
  std::vector<PriceRec> bars;
  // A negative count reserves nothing and skips the loop, so an empty vector is returned.
  bars.reserve(static_cast<std::size_t>(std::max(count, 0)));
  double day = first_day;
  double close = start_price;
  double drift = 0.0002;
  double oi = 20000;
  for (int i = 0; i < count; ++i) {
    while (DayOfWeek(day) == 1 || DayOfWeek(day) == 7) day += 1;
    // Every 250 bars a new drift is drawn from [-0.0009, 0.0011), giving trending stretches.
    if (i % 250 == 0) drift = (rng.Uniform() - 0.45) * 0.002;
    const double change = drift + rng.Normal() * 0.015;
    const double open = Round2(close * (1 + rng.Normal() * 0.004));
    // The 0.5 floor keeps the close positive however long the walk falls.
    double next = Round2(std::max(0.5, close * (1 + change)));
    // Both extremes start from values already on the cent grid, and rounding is monotone, so Low
    // <= Open, Close <= High holds after Round2.
    const double high = Round2(std::max(open, next) * (1 + rng.Uniform() * 0.012));
    const double low = Round2(std::min(open, next) * (1 - rng.Uniform() * 0.012));
    PriceRec r;
    r.Date = day;
    r.Open = static_cast<float>(open);
    r.High = static_cast<float>(high);
    r.Low = static_cast<float>(low);
    r.Close = static_cast<float>(next);
    r.Volume = static_cast<float>(
        std::round(100000 + rng.Uniform() * 900000 + std::fabs(change) * 20000000));
    if (with_open_interest) {
      // Open interest is a random walk floored at 1000; without the flag OpenInt keeps PriceRec's
      // default.
      oi = std::max(1000.0, oi + std::round(rng.Normal() * 500));
      r.OpenInt = static_cast<float>(oi);
    }
    bars.push_back(r);
    close = next;
    day += 1;
  }
  return bars;
}

std::string FormatAsciiLine(const PriceRec& r, const AsciiStyle& style) {
  const CivilDate d = DecodeDate(r.Date);
  char date[32];
  switch (style.dates) {
    case DateStyle::Yyyymmdd:
      std::snprintf(date, sizeof date, "%04d%02d%02d", d.year, d.month, d.day);
      break;
    case DateStyle::Yymmdd:
      // Printed as a plain integer, so years ending 00 to 09 lose the leading zero: 2005-01-04
      // gives 50104.
      std::snprintf(date, sizeof date, "%d", (d.year % 100) * 10000 + d.month * 100 + d.day);
      break;
    case DateStyle::Iso:
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.year, d.month, d.day);
      break;
    case DateStyle::MonthDayYear:
      std::snprintf(date, sizeof date, "%d/%d/%04d", d.month, d.day, d.year);
      break;
  }
  std::vector<double> values;
  if (style.adj_close) {
    // Ignores `numbers`; Close is written twice, the second copy filling the Adj Close column.
    values = {r.Open, r.High, r.Low, r.Close, r.Close, r.Volume};
  } else {
    switch (style.numbers) {
      case 1:
        values = {r.Close};
        break;
      case 2:
        values = {r.Close, r.Volume};
        break;
      case 3:
        values = {r.High, r.Low, r.Close};
        break;
      case 4:
        values = {r.High, r.Low, r.Close, r.Volume};
        break;
      case 5:
        values = {r.Open, r.High, r.Low, r.Close, r.Volume};
        break;
      default:
        values = {r.Open, r.High, r.Low, r.Close, r.Volume, r.OpenInt};
        break;
    }
  }
  std::string line = date;
  // Styles that end with Volume print it without decimals; with six columns, indices 4 and 5
  // (Volume, OpenInt) are printed whole through the second test.
  const bool volume_last =
      style.adj_close || style.numbers == 2 || style.numbers == 4 || style.numbers == 5;
  for (std::size_t i = 0; i < values.size(); ++i) {
    line += style.separator;
    const bool whole = (volume_last && i + 1 == values.size()) ||
                       (style.numbers >= 6 && !style.adj_close && i >= 4);
    char buf[64];
    if (whole)
      std::snprintf(buf, sizeof buf, "%.0f", values[i]);
    else
      std::snprintf(buf, sizeof buf, "%.*f", style.decimals, values[i]);
    line += buf;
  }
  return line;
}

void WriteAsciiFile(const std::string& path, const std::vector<PriceRec>& bars,
                    const AsciiStyle& style) {
  // Binary mode keeps the "\r\n" endings unchanged on every platform.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Cannot write \"" + path + "\"");
  std::string text;
  if (!style.heading.empty()) text += style.heading + "\r\n";
  const std::size_t n = bars.size();
  for (std::size_t k = 0; k < n; ++k) {
    const PriceRec& r = style.newest_first ? bars[n - 1 - k] : bars[k];
    text += FormatAsciiLine(r, style);
    text += "\r\n";
    // Flushing past 1 MiB bounds the buffer for long series.
    if (text.size() > (1 << 20)) {
      out << text;
      text.clear();
    }
  }
  out << text;
  // Checked once at the end, which also catches a failure in any earlier flush.
  if (!out) throw EInOutError("Cannot write \"" + path + "\"");
}

std::vector<std::string> WriteSampleSet(const std::string& dir) {
  const std::string ascii = JoinPath(dir, "ascii");
  EnsureDirectory(ascii);
  std::vector<std::string> written;
  // Every series starts at or after this day, and the offsets make the files begin on different
  // dates.
  const double start = EncodeDate(2012, 1, 2);
  auto write = [&](const std::string& name, const std::vector<PriceRec>& bars,
                   const AsciiStyle& style) {
    const std::string path = JoinPath(ascii, name);
    WriteAsciiFile(path, bars, style);
    written.push_back(path);
  };
  {
    AsciiStyle s;
    s.heading = "Date,Open,High,Low,Close,Volume";
    write("ACME.csv", GenerateSeries(1, 3000, start, 42.0), s);
  }
  {
    AsciiStyle s;
    s.separator = ' ';
    s.dates = DateStyle::MonthDayYear;
    s.numbers = 4;
    s.heading = "BOLT INDUSTRIES  daily high low close volume";
    write("BOLT.txt", GenerateSeries(2, 2500, start + 7, 18.5), s);
  }
  {
    AsciiStyle s;
    s.dates = DateStyle::Iso;
    s.adj_close = true;
    // Lines are written from the last bar back to the first.
    s.newest_first = true;
    s.heading = "Date,Open,High,Low,Close,Adj Close,Volume";
    write("CROWN.csv", GenerateSeries(3, 2800, start, 120.0), s);
  }
  {
    AsciiStyle s;
    s.separator = '\t';
    s.dates = DateStyle::Yymmdd;
    s.numbers = 1;
    // No heading, so the file starts directly with data.
    write("DELTA.txt", GenerateSeries(4, 2200, start + 30, 7.25), s);
  }
  {
    AsciiStyle s;
    s.numbers = 6;
    s.heading = "Date,Open,High,Low,Close,Volume,OpenInt";
    write("EAGLE.csv", GenerateSeries(5, 2600, start, 950.0, true), s);
  }
  return written;
}

}  // namespace tickwise::samples
