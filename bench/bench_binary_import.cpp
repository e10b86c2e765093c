// Import of MetaStock, CSI and TC2000 v3 files: probe (master lookup) and conversion of generated
// data files of growing length.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/common/message_sink.h"
#include "core/data/csi_reader.h"
#include "core/common/day_number.h"
#include "core/data/metastock_reader.h"
#include "core/data/tc2000_reader.h"
#include "core/data/temp_names.h"
#include "samplegen/binary_samples.h"
#include "samplegen/sample_data.h"

namespace {

using namespace tickwise;

// One folder per format and length, because each format's files use fixed names that would collide
// in a shared folder.
std::string BenchDir(const std::string& kind, int records) {
  auto dir = std::filesystem::temp_directory_path() / "tickwise-bench" /
             (kind + "_" + std::to_string(records));
  std::filesystem::create_directories(dir);
  return dir.string();
}

// The folder of one kind and length, written once; returns the data file to load.
std::string Source(int kind, int records) {
  // The series is generated on every call, but outside the timed loop, so it costs setup time
  // only.
  const auto bars = samples::GenerateSeries(9, records, EncodeDate(1980, 1, 2), 50.0, true);
  // Kind 0 writes MetaStock MASTER and F1.DAT, kind 1 writes CSI QMASTER and F001.DTA, and any
  // other kind writes a TC2000 BENCH.NDX. Each is written only when its data file is absent.
  switch (kind) {
    case 0: {
      const std::string dir = BenchDir("metastock", records);
      if (!std::filesystem::exists(dir + "/F1.DAT")) {
        samples::WriteBytes(dir + "/MASTER", samples::MetaStockMasterFile({{1, 28, "BENCH", "B"}}));
        samples::WriteBytes(dir + "/F1.DAT", samples::MetaStockDataFile(bars, 28));
      }
      return dir + "/F1.DAT";
    }
    case 1: {
      const std::string dir = BenchDir("csi", records);
      if (!std::filesystem::exists(dir + "/F001.DTA")) {
        samples::CsiSecurity stock;
        stock.symbol = "BENCH";
        samples::WriteBytes(dir + "/QMASTER", samples::CsiMasterFile({stock}));
        samples::WriteBytes(dir + "/F001.DTA", samples::CsiDataFile(bars, 2));
      }
      return dir + "/F001.DTA";
    }
    default: {
      const std::string dir = BenchDir("tc2000", records);
      if (!std::filesystem::exists(dir + "/BENCH.NDX"))
        samples::WriteBytes(dir + "/BENCH.NDX", samples::Tc2000File(bars, dfOHLCV));
      return dir + "/BENCH.NDX";
    }
  }
}

void BM_BinaryImport(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const int records = static_cast<int>(state.range(1));
  const std::string path = Source(kind, records);
  // The readers' output goes to a separate "home_0" folder, apart from the source files.
  TempNameService temp_names(BenchDir("home", 0));
  SilentMessageSink messages;
  for (auto _ : state) {
    std::unique_ptr<TSrcFileReader> reader;
    // The reader type follows the kind, and the reader is made inside the timed loop, so
    // construction is measured too.
    if (kind == 0)
      reader = std::make_unique<TMetaStockFileReader>(temp_names, messages);
    else if (kind == 1)
      reader = std::make_unique<TCsiFileReader>(temp_names, messages);
    else
      reader = std::make_unique<TTc2000FileReader>(temp_names, messages);
    reader->Load(path);
    if (!reader->Succeeded()) state.SkipWithError("load failed");
    // Deleting each converted file keeps the home folder from growing across iterations.
    DeleteFileQuietly(reader->DataFile);
  }
  state.SetItemsProcessed(state.iterations() * records);
  state.SetLabel(kind == 0 ? "metastock" : kind == 1 ? "csi" : "tc2000");
}
// ArgsProduct gives every kind with every length: 3 × 2 = 6 runs.
BENCHMARK(BM_BinaryImport)->ArgsProduct({{0, 1, 2}, {1000, 10000}});

}  // namespace
