/*
 * Builds byte images of MetaStock, CSI and TC2000 price files from PriceRec series and writes a
 * sample set of them to disk. Numbers go in as 4-byte MBF singles, text as space-padded
 * fixed-width fields, and dates as year-minus-1900 YYMMDD numbers. Each file builder puts a header
 * in front of the per-bar records made by its record builder. WriteBinarySampleSet generates the
 * series, passes them to the builders and writes each result with WriteBytes.
 */
#include "samplegen/binary_samples.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/common/errors.h"
#include "core/data/conversions.h"
#include "core/common/day_number.h"
#include "core/common/program_dir.h"
#include "samplegen/sample_data.h"

namespace tickwise::samples {

void AppendMbf(Bytes& out, double value) {
  std::uint8_t b[4];
  FloatToMbf(value, b);
  out.insert(out.end(), b, b + 4);
}

// Longer text is cut to `size` and shorter text is padded with spaces: "FALC" at width 14 becomes
// FALC followed by ten spaces.
void AppendText(Bytes& out, const std::string& text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    out.push_back(static_cast<std::uint8_t>(i < text.size() ? text[i] : ' '));
}

// 2015-01-05 gives 115·10000 + 100 + 5 = 1150105, and 1999-12-31 gives 991231.
double YyymmddNumber(double day_number) {
  const CivilDate d = DecodeDate(day_number);
  return (d.year - 1900) * 10000.0 + d.month * 100.0 + d.day;
}

namespace {
void PadTo(Bytes& out, std::size_t size) {
  out.resize(size, 0);
}
// Writes the low 16 bits little-endian; `offset + 1` must lie inside `out`.
void PutU16(Bytes& out, std::size_t offset, std::uint32_t v) {
  out[offset] = static_cast<std::uint8_t>(v & 0xFF);
  out[offset + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
}  // namespace

// ---- MetaStock ----

Bytes MetaStockMasterRecord(const MetaStockSecurity& s) {
  // A 53-byte record; a record length of 20 gives 5 four-byte fields and 28 gives 7; the name
  // fills offsets 7 to 22 and the symbol fills 36 to 49.
  Bytes r(53, 0);
  r[0] = static_cast<std::uint8_t>(s.file_number);
  r[1] = 0x65;  // file type of a price file
  r[3] = static_cast<std::uint8_t>(s.record_length);
  r[4] = static_cast<std::uint8_t>(s.record_length / 4);  // fields per record
  Bytes name;
  AppendText(name, s.name, 16);
  std::copy(name.begin(), name.end(), r.begin() + 7);
  r[25] = 'D';  // daily
  Bytes symbol;
  AppendText(symbol, s.symbol, 14);
  std::copy(symbol.begin(), symbol.end(), r.begin() + 36);
  return r;
}

Bytes MetaStockMasterFile(const std::vector<MetaStockSecurity>& securities) {
  // The header is as long as one record and holds the securities count at offset 0 and that count
  // plus one at offset 2, both as 16-bit values.
  Bytes out(53, 0);
  PutU16(out, 0, static_cast<std::uint32_t>(securities.size()));
  PutU16(out, 2, static_cast<std::uint32_t>(securities.size() + 1));
  for (const auto& s : securities) {
    const Bytes r = MetaStockMasterRecord(s);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

Bytes MetaStockDataRecord(const PriceRec& bar, int record_length, double date_number) {
  Bytes r;
  // The fields go date, open (28-byte records only), high, low, close, volume, then open interest
  // (28-byte records only): 7 × 4 = 28 bytes, or 5 × 4 = 20.
  AppendMbf(r, date_number);
  if (record_length == 28) AppendMbf(r, bar.Open);
  AppendMbf(r, bar.High);
  AppendMbf(r, bar.Low);
  AppendMbf(r, bar.Close);
  AppendMbf(r, bar.Volume);
  if (record_length == 28) AppendMbf(r, bar.OpenInt);
  PadTo(r, static_cast<std::size_t>(record_length));
  return r;
}

Bytes MetaStockDataFile(const std::vector<PriceRec>& bars, int record_length) {
  // The first record-length block is a header whose offset 2 holds the bar count plus one, 901 for
  // the 900-bar samples.
  Bytes out(static_cast<std::size_t>(record_length), 0);
  PutU16(out, 2, static_cast<std::uint32_t>(bars.size() + 1));
  for (const auto& b : bars) {
    const Bytes r = MetaStockDataRecord(b, record_length, YyymmddNumber(b.Date));
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

// ---- CSI ----

Bytes CsiMasterRecord(const CsiSecurity& s) {
  // The widths add up to 64 bytes, the size of the end record; commodities fill the month, year
  // and 2-byte symbol fields, and stocks fill the 6-byte symbol field instead.
  Bytes r;
  AppendText(r, "", 25);
  AppendText(r, s.commodity ? s.month : "", 2);
  AppendText(r, s.commodity ? s.year : "", 2);
  AppendText(r, s.price_format, 2);
  AppendText(r, "", 5);
  AppendText(r, s.commodity ? s.symbol : "", 2);
  r.push_back(static_cast<std::uint8_t>(s.commodity ? 'C' : 'S'));
  r.push_back(static_cast<std::uint8_t>(s.readable));
  AppendText(r, "", 5);
  AppendText(r, s.commodity ? "" : s.symbol, 6);
  r.push_back(static_cast<std::uint8_t>(s.unlisted ? '1' : '0'));
  AppendText(r, "", 12);
  return r;
}

Bytes CsiEndRecord() {
  Bytes r;
  AppendText(r, "9999", 64);
  return r;
}

Bytes CsiMasterFile(const std::vector<CsiSecurity>& securities) {
  Bytes out;
  for (const auto& s : securities) {
    const Bytes r = CsiMasterRecord(s);
    out.insert(out.end(), r.begin(), r.end());
  }
  const Bytes end = CsiEndRecord();
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

std::int64_t CsiStoredPrice(double price, int f) {
  double stored;
  // A format f ≥ 0 counts decimal places: 48.27 with f = 2 stores 4827.
  if (f >= 0) {
    stored = std::round(price * std::pow(10.0, f));
  } else {
    // A negative format stores whole × d plus the fraction in 8·2^(k−1) steps: f = −3 uses 32nds
    // with d = 100, so 150.34375 = 150 + 11/32 stores 15011, and f = −1 uses eighths with d = 10.
    const int k = -f;
    const double d = k == 1 ? 10 : 100;
    const double steps = std::ldexp(8.0, k - 1);
    const double whole = std::trunc(price);
    const double rest = std::round((price - whole) * steps);
    if (std::fabs(rest) >= d) throw EConvertError("price fraction does not fit the format");
    stored = whole * d + rest;
  }
  // 131071 is 2^17 − 1, the most that a 16-bit field plus one extension bit can hold.
  if (std::fabs(stored) > 131071) throw EConvertError("price does not fit a CSI record");
  return static_cast<std::int64_t>(stored);
}

Bytes CsiDataRecord(double date_number, std::uint8_t type, const std::array<std::int64_t, 4>& ohlc,
                    std::uint32_t volume, std::uint32_t open_interest) {
  // 32 bytes: the MBF date at 0, the type at 4, open, high, low and close as 16-bit magnitudes at
  // 5 to 12, the 24-bit volume at 17, the 24-bit open interest at 20, and the extension byte at
  // 29.
  Bytes r(32, 0);
  std::uint8_t date[4];
  FloatToMbf(date_number, date);
  std::copy(date, date + 4, r.begin());
  r[4] = type;
  std::uint8_t extension = 0;
  for (int p = 0; p < 4; ++p) {
    const std::int64_t v = ohlc[static_cast<std::size_t>(p)];
    const std::uint64_t magnitude = static_cast<std::uint64_t>(v < 0 ? -v : v);
    // Each price gets two extension bits, open in the top pair and close in the bottom pair; the
    // low bit flags a magnitude of 65536 or more and the high bit a negative value, so a close of
    // −70000 stores 4464 and sets bits 0 and 1.
    unsigned bits = (magnitude >= 65536 ? 1u : 0u) | (v < 0 ? 2u : 0u);
    PutU16(r, 5 + 2 * static_cast<std::size_t>(p), static_cast<std::uint32_t>(magnitude & 0xFFFF));
    extension = static_cast<std::uint8_t>(extension | (bits << (6 - 2 * p)));
  }
  PutU16(r, 17, volume & 0xFFFF);
  r[19] = static_cast<std::uint8_t>((volume >> 16) & 0xFF);
  PutU16(r, 20, open_interest & 0xFFFF);
  r[22] = static_cast<std::uint8_t>((open_interest >> 16) & 0xFF);
  r[29] = extension;
  return r;
}

Bytes CsiHeaderRecord(double record_count) {
  Bytes r(32, 0);
  std::uint8_t count[4];
  FloatToMbf(record_count, count);
  std::copy(count, count + 4, r.begin() + 4);
  return r;
}

Bytes CsiDataFile(const std::vector<PriceRec>& bars, int f) {
  // The count in the header includes the header record itself.
  Bytes out = CsiHeaderRecord(static_cast<double>(bars.size() + 1));
  for (const auto& b : bars) {
    // Volume and open interest are clamped to 0xFFFFFF so they fit their three-byte fields.
    const Bytes r =
        CsiDataRecord(YyymmddNumber(b.Date), 0,
                      {CsiStoredPrice(b.Open, f), CsiStoredPrice(b.High, f),
                       CsiStoredPrice(b.Low, f), CsiStoredPrice(b.Close, f)},
                      static_cast<std::uint32_t>(std::min<double>(b.Volume, 0xFFFFFF)),
                      static_cast<std::uint32_t>(std::min<double>(b.OpenInt, 0xFFFFFF)));
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

// ---- TC2000 v3 ----

Bytes Tc2000Record(double date_number, double high, double low, double close, double volume,
                   double open) {
  Bytes r;
  // Each record is six MBF values, 24 bytes, in the order date, high, low, close, volume, open.
  for (double v : {date_number, high, low, close, volume, open}) AppendMbf(r, v);
  return r;
}

Bytes Tc2000File(const std::vector<PriceRec>& bars, DataFormat format) {
  // A zeroed 48-byte header comes first; close-only files repeat the close as high and low with
  // volume 0, HLC files write volume 1, and both write an open of 0.
  Bytes out(48, 0);
  for (const auto& b : bars) {
    Bytes r;
    if (format == dfClose)
      r = Tc2000Record(YyymmddNumber(b.Date), b.Close, b.Close, b.Close, 0, 0);
    else if (format == dfHLC)
      r = Tc2000Record(YyymmddNumber(b.Date), b.High, b.Low, b.Close, 1, 0);
    else
      r = Tc2000Record(YyymmddNumber(b.Date), b.High, b.Low, b.Close, b.Volume, b.Open);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw EInOutError("Cannot write \"" + path + "\"");
}

namespace {
// Commodity prices on a grid of 1/32: the samples show fractional prices as they are traded.
std::vector<PriceRec> OnThirtySeconds(std::vector<PriceRec> bars) {
  // 150.3 × 32 = 4809.6 rounds to 4810, giving 150.3125; prices on this grid fit the 32nds of
  // format −3 exactly.
  auto snap = [](float v) { return static_cast<float>(std::round(v * 32.0) / 32.0); };
  for (auto& b : bars) {
    b.Open = snap(b.Open);
    b.High = snap(b.High);
    b.Low = snap(b.Low);
    b.Close = snap(b.Close);
  }
  return bars;
}
}  // namespace

std::vector<std::string> WriteBinarySampleSet(const std::string& dir) {
  std::vector<std::string> written;
  // Each file's folder is created if needed, and the returned paths keep the order in which the
  // files were written.
  auto write = [&](const std::string& folder, const std::string& name, const Bytes& bytes) {
    EnsureDirectory(folder);
    const std::string path = JoinPath(folder, name);
    WriteBytes(path, bytes);
    written.push_back(path);
  };
  const double start = EncodeDate(2015, 1, 5);

  const std::string ms = JoinPath(dir, "metastock");
  // File numbers 1 to 3 name F1.DAT to F3.DAT, and each record length matches its data file; 28,
  // which adds open and open interest, is used only for GRAIN FUTURES.
  write(ms, "MASTER",
        MetaStockMasterFile({{1, 20, "FALCON MINING", "FALC"},
                             {2, 28, "GRAIN FUTURES", "GRN"},
                             {3, 20, "HARBOR INDEX", "HRBR"}}));
  write(ms, "F1.DAT", MetaStockDataFile(GenerateSeries(11, 900, start, 23.5), 20));
  write(ms, "F2.DAT", MetaStockDataFile(GenerateSeries(12, 900, start, 310.0, true), 28));
  {
    // A close-only index: High and Low repeat the close, no volume.
    auto bars = GenerateSeries(13, 900, start, 1500.0);
    for (auto& b : bars) b.High = b.Low = b.Close, b.Volume = 0;
    write(ms, "F3.DAT", MetaStockDataFile(bars, 20));
  }

  const std::string csi = JoinPath(dir, "csi");
  CsiSecurity stock;
  stock.symbol = "IRONWD";
  stock.price_format = "2";
  CsiSecurity bond;
  bond.commodity = true;
  bond.symbol = "US";
  bond.month = "3";
  bond.year = "17";
  bond.price_format = "-3";
  // The stock's format 2 and the bond's −3 match the f passed to CsiDataFile below, and the bond
  // series is snapped to 32nds so its fractions fit.
  write(csi, "QMASTER", CsiMasterFile({stock, bond}));
  write(csi, "F001.DTA", CsiDataFile(GenerateSeries(21, 700, start, 48.0), 2));
  write(csi, "F002.DTA",
        CsiDataFile(OnThirtySeconds(GenerateSeries(22, 700, start, 150.0, true)), -3));

  const std::string tc = JoinPath(dir, "tc2000");
  // One TC2000 file for each of the three record layouts.
  write(tc, "JUNIPER.NDX", Tc2000File(GenerateSeries(31, 800, start, 61.0), dfOHLCV));
  write(tc, "KESTREL.NDX", Tc2000File(GenerateSeries(32, 800, start, 12.25), dfHLC));
  write(tc, "LUMEN.NDX", Tc2000File(GenerateSeries(33, 800, start, 980.0), dfClose));
  return written;
}

}  // namespace tickwise::samples
