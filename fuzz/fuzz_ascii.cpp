// Fuzz target of the ASCII reader. Byte 0 picks the locale and whether a relative-strength series
// of the file with itself is built; the rest is the price file.
#include <cstdint>

#include "core/common/errors.h"
#include "core/data/ascii_reader.h"
#include "fuzz_support.h"

using namespace tickwise;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto& folder = fuzz::FuzzFolder::Get();
  static const char* const kPatterns[] = {"M/d/yyyy", "dd.MM.yy", "yyyy-MM-dd", "d/M/yy"};
  LocaleFormat locale;
  locale.ShortDatePattern = kPatterns[data[0] & 3];
  locale.DecimalSeparator = (data[0] & 4) ? ',' : '.';
  const std::string path = folder.Write("PRICES.TXT", data + 1, size - 1);
  TempNameService temp_names(folder.Home());
  SilentMessageSink messages;
  {
    TAsciiFileReader reader(temp_names, messages, locale);
    if (data[0] & 8) {
      try {
        reader.LoadRatio(path, path);
      } catch (const EConvertError&) {
      } catch (const EInOutError&) {
      }
      DeleteFileQuietly(reader.DataFile);
      if (!folder.HomeEntries().empty()) __builtin_trap();
    } else {
      fuzz::LoadAndCheck(reader, path);
    }
  }
  folder.Clear();
  return 0;
}
