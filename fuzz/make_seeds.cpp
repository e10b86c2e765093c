// Writes the seed corpora of the reader fuzz targets from our own record writers:
//   tickwise_fuzz_seeds OUTDIR   ->  OUTDIR/ascii, OUTDIR/metastock, OUTDIR/csi, OUTDIR/tc2000,
//                                    OUTDIR/group
//                                    OUTDIR/value_stream
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/common/day_number.h"
#include "core/shell/group_file.h"
#include "core/common/value_stream.h"
#include "core/indicators/plot_rec_list.h"
#include "core/settings/param_rec.h"
#include "fuzz_support.h"
#include "samplegen/binary_samples.h"
#include "samplegen/sample_data.h"

using namespace tickwise;
using namespace tickwise::samples;
using tickwise::fuzz::PackFolderInputBytes;

namespace {

// create_directories does nothing when the folder already exists, so every seed of a corpus can
// call it.
void Save(const std::string& dir, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(dir);
  WriteBytes(dir + "/" + name, bytes);
}

// Prepends the selector byte that fuzz_ascii reads from byte 0, in front of the file text.
Bytes WithByte(std::uint8_t first, const std::string& text) {
  Bytes out = {first};
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

// A value-stream seed: byte 0 says which file it is (0 a .prm, 1 the settings index).
template <class List>
Bytes StreamSeed(std::uint8_t kind, const List& list) {
  // Same layout that fuzz_value_stream reads: the kind byte first, with bit 0 choosing the
  // settings index, and then the stream bytes.
  ValueWriter writer;
  list.WriteTo(writer);
  Bytes out = {kind};
  out.insert(out.end(), writer.Bytes().begin(), writer.Bytes().end());
  return out;
}

std::string AsciiText(const std::vector<PriceRec>& bars, const AsciiStyle& style) {
  // The heading line is written only when one is set; every line ends in CR LF.
  std::string text = style.heading.empty() ? "" : style.heading + "\r\n";
  for (const auto& b : bars) text += FormatAsciiLine(b, style) + "\r\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  const double start = EncodeDate(2004, 12, 27);
  const auto bars = GenerateSeries(7, 6, start, 25.0);
  const auto commodity = GenerateSeries(8, 5, start, 120.0, true);

  // ASCII: every column count, separators and date forms; byte 0 picks the locale.
  const std::string ascii = out + "/ascii";
  // One seed for each column count from 1 to 6; selector 0 picks the pattern M/d/yyyy, a point as
  // decimal separator and a plain load.
  for (int numbers = 1; numbers <= 6; ++numbers) {
    AsciiStyle style;
    style.numbers = numbers;
    Save(ascii, "numbers" + std::to_string(numbers), WithByte(0, AsciiText(bars, style)));
  }
  {
    AsciiStyle style;
    style.heading = "Date,Open,High,Low,Close,Adj Close,Volume";
    style.adj_close = true;
    style.dates = DateStyle::Iso;
    style.newest_first = true;
    // Selector 2 picks the pattern yyyy-MM-dd (index 2), which matches the Iso dates of this text.
    Save(ascii, "heading-newest-first", WithByte(2, AsciiText(bars, style)));
    style = AsciiStyle();
    style.separator = ' ';
    style.dates = DateStyle::MonthDayYear;
    style.numbers = 4;
    // Selector 8 sets bit 3, so fuzz_ascii builds the ratio of the file with itself, with pattern
    // index 0.
    Save(ascii, "blanks-ratio", WithByte(8, AsciiText(bars, style)));
    style.separator = '\t';
    style.dates = DateStyle::Yymmdd;
    Save(ascii, "tabs-yymmdd", WithByte(0, AsciiText(bars, style)));
    // 5 is binary 101: pattern index 1 (dd.MM.yy) plus bit 2 for a comma decimal separator, which
    // matches the text "04.01.05;1,5".
    Save(ascii, "comma-decimal", WithByte(5, "04.01.05;1,5;2,5\r\n05.01.05;1,75;2,25\r\n"));
  }

  // MetaStock: a 20-byte and a 28-byte security, a close-only one, bad dates.
  const std::string ms = out + "/metastock";
  // The entry of file number 3 gives 24 where the other two give 20 and 28; the record-length-24
  // seed pairs it with a data file written at 20.
  const Bytes master = MetaStockMasterFile(
      {{1, 20, "ACME CORP", "ACME"}, {2, 28, "CORN", "C"}, {3, 24, "ODD", "O"}});
  // Flags 0 keep both names in upper case (MASTER, F1.DAT); the next seed's flags 1 give f2.dat,
  // and flags 2 below give master.
  Save(ms, "twenty", PackFolderInputBytes(1, 0, master, MetaStockDataFile(bars, 20)));
  Save(ms, "twenty-eight", PackFolderInputBytes(2, 1, master, MetaStockDataFile(commodity, 28)));
  {
    auto flat = bars;
    // The comma operator makes each bar's High and Low equal to its Close and zeroes its Volume in
    // one statement.
    for (auto& b : flat) b.High = b.Low = b.Close, b.Volume = 0;
    Bytes data = MetaStockDataFile(flat, 20);
    const Bytes zero = MetaStockDataRecord(bars[0], 20, 0);
    data.insert(data.end(), zero.begin(), zero.end());
    Save(ms, "close-only-then-date-0", PackFolderInputBytes(1, 2, master, data));
  }
  Save(ms, "record-length-24", PackFolderInputBytes(3, 0, master, MetaStockDataFile(bars, 20)));

  // CSI: a stock in decimals and a commodity in thirty-seconds, a skipped record.
  const std::string csi = out + "/csi";
  CsiSecurity stock;
  stock.symbol = "IBM";
  CsiSecurity bond;
  bond.commodity = true;
  bond.symbol = "US";
  bond.month = "3";
  bond.year = "05";
  bond.price_format = "-3";
  const Bytes qmaster = CsiMasterFile({stock, bond});
  Save(csi, "stock", PackFolderInputBytes(1, 0, qmaster, CsiDataFile(bars, 2)));
  {
    auto snapped = commodity;
    // Cutting toward zero to a multiple of 1/32: 120.07 becomes 3842.24 thirty-seconds, then 3842,
    // then 120.0625.
    for (auto& b : snapped)
      for (float* p : {&b.Open, &b.High, &b.Low, &b.Close})
        *p = static_cast<float>(static_cast<int>(*p * 32) / 32.0);
    Bytes data = CsiDataFile(snapped, -3);
    const Bytes skipped = CsiDataRecord(1050110, 9, {1, 2, 3, 4}, 5, 6);
    data.insert(data.end(), skipped.begin(), skipped.end());
    // Flags 3 set both bits, so both the master and the data file get lower-case names.
    Save(csi, "commodity", PackFolderInputBytes(2, 3, qmaster, data));
  }
  // The lambda is called right away, so the header record and the one data record become the
  // seed's data file.
  Save(csi, "extension-bits", PackFolderInputBytes(1, 0, qmaster, [] {
         Bytes d = CsiHeaderRecord(2);
         const Bytes r = CsiDataRecord(1050104, 0, {100, 65636, -100, -65636}, 70000, 65537);
         d.insert(d.end(), r.begin(), r.end());
         return d;
       }()));

  // TC2000 v3: the three formats the first data record can give.
  const std::string tc = out + "/tc2000";
  // No selector byte is needed here: fuzz_tc2000 writes the whole input as SYMBOL.NDX.
  Save(tc, "ohlcv", Tc2000File(bars, dfOHLCV));
  Save(tc, "hlc", Tc2000File(bars, dfHLC));
  Save(tc, "close", Tc2000File(bars, dfClose));

  // Chart groups: three charts of every kind of field, a title over 255 bytes, an empty group.
  const std::string group = out + "/group";
  {
    TGroupRecObj weekly;
    weekly.Caption = "ACME";
    weekly.FirstName = "/data/ACME.csv";
    // Zoom 3 and ChartType 4 are the highest values that fuzz_group's range check accepts.
    weekly.Zoom = 3;
    weekly.ChartInterval = Interval::Weekly;
    weekly.ChartType = 4;
    weekly.Left = -5;
    weekly.Top = 120;
    weekly.Width = 800;
    weekly.Height = 70000;
    weekly.Items = {{0, 2}, {1, 2}, {20, 5}, {23, 6}};
    // ratio and server start as copies of weekly, so they share its position, size, zoom and chart
    // type.
    TGroupRecObj ratio = weekly;
    ratio.Caption = "ACME : BOLT";
    ratio.SecondName = "/data/BOLT.txt";
    ratio.ChartInterval = Interval::Monthly;
    ratio.Items = {{0, 0}};
    TGroupRecObj server = weekly;
    // 300 bytes, over the 255 named in the section comment.
    server.Caption = std::string(300, 'L');
    server.FirstName = "IBM";
    server.Source = SourceType::Tc2005Server;
    server.Left = 40000;
    server.Items = {{0, 1}, {30, 4}};
    TGroupRecList list;
    list.Add(weekly);
    // Seeds are saved as the list grows, so "one" holds the first chart and "three" all three.
    Save(group, "one", list.Encode());
    list.Add(ratio);
    list.Add(server);
    Save(group, "three", list.Encode());
    Save(group, "empty", TGroupRecList().Encode());
  }
  // Value stream: the factory settings (every kind), a short list, and settings indexes with
  // short and long strings, written by the writers the program saves them with.
  const std::string vs = out + "/value_stream";
  const TPlotRecList factory = FactorySettings();
  Save(vs, "factory-prm", StreamSeed(0, factory));
  {
    TPlotRecList two;
    for (std::size_t i = 0; i < 2; ++i) {
      auto record = std::make_unique<TOscObj>();
      // The first two factory records are copied into plain TOscObj records.
      record->CopyFrom(factory[i]);
      two.Add(std::move(record));
    }
    Save(vs, "two-records-prm", StreamSeed(0, two));
  }
  TParamRecList index;
  // Saved before any Add, so this is the empty index; each later seed also holds the entries added
  // before it.
  Save(vs, "empty-index", StreamSeed(1, index));
  index.Add({kDefaultsName, ""});
  index.Add({"ACME", "/data/ascii/ACME.csv"});
  index.Add({"IBM", "C:\\DATA\\METASTOCK\\F12.DAT"});
  Save(vs, "index", StreamSeed(1, index));
  // Strings of 300 and 70000 bytes are added on top of the three entries above.
  index.Add({std::string(300, 'L'), std::string(70000, 'p')});
  Save(vs, "index-long-strings", StreamSeed(1, index));
  return 0;
}
