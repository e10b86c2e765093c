// The yardstick of the ASCII import: a plain hand-written C parser over the same 2,000,000-line
// file (date as YYYYMMDD, five numbers), the way one would write it for this one layout: the
// whole file read with fread, digits taken by hand (mantissa as an integer, one division by a
// power of ten), records kept in memory. It knows nothing of other layouts, separators, dates or
// errors, so it is the floor a general reader can approach. scripts/bench.sh compares the time
// of `tickwise-cli render` on the same file with it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Bar {
  std::int32_t date;
  double open, high, low, close, volume;
};

// One decimal number starting at `p` (digits, an optional point and fraction), up to the first
// other character; `p` is left on that character.
double ParseNumber(const char*& p) {
  static const double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
  std::int64_t mantissa = 0;
  int fraction = 0;
  while (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + (*p++ - '0');
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') {
      mantissa = mantissa * 10 + (*p++ - '0');
      ++fraction;
    }
  }
  return static_cast<double>(mantissa) / kPowers[fraction < 10 ? fraction : 10];
}

std::vector<Bar> ParseFile(const std::string& path) {
  std::vector<Bar> bars;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bars;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  std::vector<char> text(static_cast<std::size_t>(size) + 1);
  const std::size_t got = std::fread(text.data(), 1, static_cast<std::size_t>(size), file);
  std::fclose(file);
  text[got] = '\0';
  bars.reserve(got / 40);
  const char* p = text.data();
  while (*p && *p != '\n') ++p;  // the heading
  while (*p) {
    if (*p == '\n' || *p == '\r') {
      ++p;
      continue;
    }
    Bar bar{};
    bar.date = static_cast<std::int32_t>(ParseNumber(p));
    double* fields[] = {&bar.open, &bar.high, &bar.low, &bar.close, &bar.volume};
    for (double* field : fields) {
      if (*p == ',') ++p;
      *field = ParseNumber(p);
    }
    bars.push_back(bar);
    while (*p && *p != '\n') ++p;
  }
  return bars;
}

void BM_HandWrittenCParser(benchmark::State& state) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "tickwise-bench" / "import_2000000_asc.csv")
          .string();
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("no import_2000000_asc.csv (BM_AsciiImport writes it)");
    return;
  }
  std::size_t count = 0;
  for (auto _ : state) {
    const std::vector<Bar> bars = ParseFile(path);
    count = bars.size();
    benchmark::DoNotOptimize(bars.data());
  }
  if (count != 2000000) state.SkipWithError("the file did not give 2,000,000 bars");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
// After BM_AsciiImport (registration order within the program is by file name: "a" < "c").
BENCHMARK(BM_HandWrittenCParser)->Unit(benchmark::kMillisecond);

}  // namespace
