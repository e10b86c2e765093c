// Shared pieces of the reader fuzz targets: a private folder for the files an input becomes, the
// layout of inputs that hold a master file and a data file, and the checks every load must pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/data/src_file_reader.h"

namespace tickwise::fuzz {

// A folder of this process under the system's temp folder, with "data" (the source files) and
// "home" (the program folder that receives the temporary data files). Removed at exit.
class FuzzFolder {
 public:
  static FuzzFolder& Get();
  ~FuzzFolder();  // removes the folder with everything in it at exit
  const std::string& Data() const { return data_; }
  const std::string& Home() const { return home_; }
  // Writes `size` bytes as `name` in Data(); returns the full path.
  std::string Write(const std::string& name, const std::uint8_t* bytes, std::size_t size) const;
  // Removes every entry of Data() and Home().
  void Clear() const;
  // Names in Home().
  std::vector<std::string> HomeEntries() const;

 private:
  FuzzFolder();
  std::string root_, data_, home_;
};

// Inputs of the MetaStock and CSI targets:
//   byte 0     file number of the data file to load
//   byte 1     bit 0: data file name in lower case; bit 1: master name in lower case
//   bytes 2-3  length of the master file (little-endian), cut to what follows
//   then the master file, then the data file (the rest)
struct FolderInput {
  std::uint8_t file_number = 0;
  std::uint8_t flags = 0;
  std::vector<std::uint8_t> master;
  std::vector<std::uint8_t> data;
};
FolderInput SplitFolderInput(const std::uint8_t* bytes, std::size_t size);
std::vector<std::uint8_t> PackFolderInput(const FolderInput& input);
inline std::vector<std::uint8_t> PackFolderInputBytes(std::uint8_t file_number, std::uint8_t flags,
                                                      std::vector<std::uint8_t> master,
                                                      std::vector<std::uint8_t> data) {
  return PackFolderInput({file_number, flags, std::move(master), std::move(data)});
}

// Aborts with a message on standard error: what the target found.
[[noreturn]] void Finding(const std::string& what);

// Runs reader.Load(source) and aborts when the outcome breaks the reader protocol: any exception
// (the reader base handles a reader's failures itself), a success whose data file is missing or
// holds another record count than Count, a format outside 1..6, or any file left in the program
// folder other than the data file of a success.
void LoadAndCheck(TSrcFileReader& reader, const std::string& source);

}  // namespace tickwise::fuzz
