// Fuzz target of the TC2000 v3 reader: the input is the symbol file.
#include <cstdint>

#include "core/data/tc2000_reader.h"
#include "fuzz_support.h"

using namespace tickwise;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = fuzz::FuzzFolder::Get();
  const std::string path = folder.Write("SYMBOL.NDX", data, size);
  TempNameService temp_names(folder.Home());
  SilentMessageSink messages;
  {
    TTc2000FileReader reader(temp_names, messages);
    fuzz::LoadAndCheck(reader, path);
  }
  folder.Clear();
  return 0;
}
