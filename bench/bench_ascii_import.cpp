// ASCII import: probe, convert and reverse of generated price files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/common/message_sink.h"
#include "core/data/ascii_reader.h"
#include "core/common/day_number.h"
#include "core/data/temp_names.h"
#include "samplegen/sample_data.h"

namespace {

using namespace tickwise;

// One shared folder under the system temp directory, created if missing. It holds both the sample
// files and the reader's data files.
std::string BenchDir() {
  auto dir = std::filesystem::temp_directory_path() / "tickwise-bench";
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Writes the file once per size and order.
std::string ImportFile(int lines, bool newest_first) {
  // The name carries the line count and order, so each of the four Args pairs gets its own file.
  // An existing file is reused without checking its contents.
  const std::string path =
      BenchDir() + "/import_" + std::to_string(lines) + (newest_first ? "_desc" : "_asc") + ".csv";
  if (!std::filesystem::exists(path)) {
    samples::AsciiStyle style;
    style.heading = "Date,Open,High,Low,Close,Volume";
    style.newest_first = newest_first;
    samples::WriteAsciiFile(path, samples::GenerateSeries(7, lines, EncodeDate(1950, 1, 2), 50.0),
                            style);
  }
  return path;
}

void BM_AsciiImport(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const bool newest_first = state.range(1) != 0;
  const std::string path = ImportFile(lines, newest_first);
  // Read once outside the loop; throughput is iterations × file size.
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  TempNameService temp_names(BenchDir());
  SilentMessageSink messages;
  for (auto _ : state) {
    // Built inside the loop, so each iteration times a full probe and conversion.
    TAsciiFileReader reader(temp_names, messages);
    reader.Load(path);
    if (!reader.Succeeded()) state.SkipWithError("load failed");
    // Deleting the data file each iteration keeps the bench folder from filling up.
    DeleteFileQuietly(reader.DataFile);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetItemsProcessed(state.iterations() * lines);
}
// range(0) is the line count and range(1) the newest-first flag, so there are four runs.
BENCHMARK(BM_AsciiImport)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({2000000, 0})
    ->Args({2000000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
