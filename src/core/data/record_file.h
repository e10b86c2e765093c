// A source file of fixed-length records, read by record number. The record count always comes
// from the file's real size (a trailing partial record does not count), never from a header.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "core/common/regular_file.h"

namespace tickwise {

class RecordFile {
 public:
  // Opens an existing regular file for reading; throws EInOutError when it is missing, is a
  // folder, a FIFO or a device, or cannot be read. `record_size` must be at least 1.
  RecordFile(const std::string& path, std::size_t record_size);
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  const std::string& Path() const { return path_; }
  std::size_t RecordSize() const { return record_size_; }
  // Whole records in the file.
  std::int64_t RecordCount() const { return record_count_; }
  // Reads record `index` into `out` (RecordSize() bytes). False when the index is outside
  // 0..RecordCount()-1; throws EInOutError when the read itself fails.
  bool Read(std::int64_t index, std::span<std::uint8_t> out);

 private:
  FileHandle file_;
  std::string path_;
  std::size_t record_size_;
  std::int64_t record_count_ = 0;
  std::int64_t next_index_ = -1;  // the record the stream stands at, -1 when unknown
};

}  // namespace tickwise
