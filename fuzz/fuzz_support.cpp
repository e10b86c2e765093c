/*
 * Supplies the shared pieces of the fuzz targets. FuzzFolder::Get creates one temp root per
 * process, with a data folder that receives each input's files through Write and a home folder
 * where readers put their temporary files; Clear empties both between inputs, and the folder is
 * removed at exit. SplitFolderInput and PackFolderInput read and write the master-plus-data layout
 * that the targets and the seed writer share. LoadAndCheck runs one load, uses HomeEntries to see
 * what it left behind, and ends the process through Finding as soon as the outcome breaks the
 * reader protocol.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/common/errors.h"
#include "core/data/data_file.h"

namespace tickwise::fuzz {

namespace fs = std::filesystem;

namespace {}  // namespace

// Aborting turns the finding into a crash that the fuzzing engine records together with the input
// that caused it.
void Finding(const std::string& what) {
  std::fprintf(stderr, "protocol broken: %s\n", what.c_str());
  std::abort();
}

// The function-local static is built on the first call and destroyed at exit, so all inputs of one
// process share the same folder.
FuzzFolder& FuzzFolder::Get() {
  static FuzzFolder folder;
  return folder;
}

FuzzFolder::FuzzFolder() {
  // mkdtemp replaces the trailing XXXXXX in place, so the writable buffer of the string gets the
  // real name; failure stops the run before any input is tried.
  std::string pattern = (fs::temp_directory_path() / "tickwise-fuzz-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) Finding("cannot create a temp folder");
  root_ = pattern;
  data_ = root_ + "/data";
  home_ = root_ + "/home";
  fs::create_directory(data_);
  fs::create_directory(home_);
}

FuzzFolder::~FuzzFolder() {
  // The error_code overload keeps the destructor from throwing, even when the folder is already
  // gone.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

std::string FuzzFolder::Write(const std::string& name, const std::uint8_t* bytes,
                              std::size_t size) const {
  const std::string path = data_ + "/" + name;
  // trunc makes a file of the same name from an earlier input start empty; the stream check after
  // the write catches both a failed open and a failed write.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  if (!out) Finding("cannot write " + path);
  return path;
}

void FuzzFolder::Clear() const {
  // Only the entries are removed and errors are ignored, so Data() and Home() stay valid for the
  // next input.
  for (const auto* dir : {&data_, &home_}) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(*dir, ec)) fs::remove_all(entry.path(), ec);
  }
}

std::vector<std::string> FuzzFolder::HomeEntries() const {
  std::vector<std::string> names;
  std::error_code ec;
  // Full paths are collected, not bare names, because LoadAndCheck compares them with
  // reader.DataFile; a missing home folder gives an empty list.
  for (const auto& entry : fs::directory_iterator(home_, ec))
    names.push_back(entry.path().string());
  return names;
}

FolderInput SplitFolderInput(const std::uint8_t* bytes, std::size_t size) {
  FolderInput input;
  // Under four bytes the result is file number 0, flags 0, and an empty master and data file.
  if (size < 4) return input;
  input.file_number = bytes[0];
  input.flags = bytes[1];
  // Little-endian: bytes 0x10 0x01 claim 272; if only 100 bytes follow, the master takes all 100
  // and the data file is empty.
  const std::size_t claimed = bytes[2] | (bytes[3] << 8);
  const std::size_t master = std::min(claimed, size - 4);
  input.master.assign(bytes + 4, bytes + 4 + master);
  input.data.assign(bytes + 4 + master, bytes + size);
  return input;
}

std::vector<std::uint8_t> PackFolderInput(const FolderInput& input) {
  // This reverses SplitFolderInput when the master has fewer than 65536 bytes, since only two
  // length bytes are written.
  std::vector<std::uint8_t> out = {input.file_number, input.flags,
                                   static_cast<std::uint8_t>(input.master.size() & 0xFF),
                                   static_cast<std::uint8_t>((input.master.size() >> 8) & 0xFF)};
  out.insert(out.end(), input.master.begin(), input.master.end());
  out.insert(out.end(), input.data.begin(), input.data.end());
  return out;
}

void LoadAndCheck(TSrcFileReader& reader, const std::string& source) {
  // The reader base handles every failure of a reader (it shows the message and fails the load);
  // an exception that gets out is a fault of the program and aborts the target.
  reader.Load(source);
  // Listed right after the load: a success must leave exactly its own data file here, and a
  // failure nothing.
  const auto left = FuzzFolder::Get().HomeEntries();
  if (reader.Succeeded()) {
    if (reader.Format < dfClose || reader.Format > dfOHLCVI)
      Finding("format " + std::to_string(reader.Format) + " after a successful load");
    if (DataFileCount(reader.DataFile) != reader.Count)
      Finding("Count " + std::to_string(reader.Count) + " differs from the data file");
    if (left.size() != 1 || left[0] != reader.DataFile) Finding("files left beside the data file");
    (void)ReadAllRecords(reader.DataFile);
  } else {
    if (!reader.DataFile.empty()) Finding("a failed load names a data file");
    if (!left.empty()) Finding("a failed load left " + left[0]);
  }
}

}  // namespace tickwise::fuzz
