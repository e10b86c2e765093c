// Fuzz target of the CSI reader: a QMASTER file and the data file of one position (see
// FolderInput), loaded through the reader and listed as the data pick dialog lists them.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/data/csi_reader.h"
#include "fuzz_support.h"

using namespace tickwise;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = fuzz::SplitFolderInput(data, size);
  const auto& folder = fuzz::FuzzFolder::Get();
  const std::string master = folder.Write((input.flags & 2) ? "qmaster" : "QMASTER",
                                          input.master.data(), input.master.size());
  char name[16];
  std::snprintf(name, sizeof name, (input.flags & 1) ? "f%03d.dta" : "F%03d.DTA",
                input.file_number);
  folder.Write(name, input.data.data(), input.data.size());
  char asked[16];
  std::snprintf(asked, sizeof asked, "F%03d.DTA", input.file_number);
  TempNameService temp_names(folder.Home());
  SilentMessageSink messages;
  {
    TCsiFileReader reader(temp_names, messages);
    fuzz::LoadAndCheck(reader, folder.Data() + "/" + asked);
  }
  std::vector<std::string> names, paths;
  AppendCsiSecurities(master, names, paths);
  if (names.size() != paths.size() || names.size() > static_cast<std::size_t>(kCsiMaxSecurities))
    __builtin_trap();
  folder.Clear();
  return 0;
}
