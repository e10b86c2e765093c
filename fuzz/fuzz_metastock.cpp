// Fuzz target of the MetaStock reader: a MASTER file and the data file of one file number (see
// FolderInput), loaded through the reader and listed as the data pick dialog lists them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/common/errors.h"
#include "core/data/metastock_reader.h"
#include "fuzz_support.h"

using namespace tickwise;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = fuzz::SplitFolderInput(data, size);
  const auto& folder = fuzz::FuzzFolder::Get();
  const std::string master = folder.Write((input.flags & 2) ? "master" : "MASTER",
                                          input.master.data(), input.master.size());
  const std::string name = ((input.flags & 1) ? "f" : "F") + std::to_string(input.file_number) +
                           ((input.flags & 1) ? ".dat" : ".DAT");
  folder.Write(name, input.data.data(), input.data.size());
  TempNameService temp_names(folder.Home());
  SilentMessageSink messages;
  {
    TMetaStockFileReader reader(temp_names, messages);
    fuzz::LoadAndCheck(reader, folder.Data() + "/F" + std::to_string(input.file_number) + ".DAT");
  }
  std::vector<std::string> names, paths;
  AppendMetaStockSecurities(master, names, paths);
  if (names.size() != paths.size() || names.size() > 255) __builtin_trap();
  folder.Clear();
  return 0;
}
