// Data files: headerless sequences of 40-byte PriceRec records, oldest first. Reading is by record
// index (offset = index x 40); writing appends through a buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/common/regular_file.h"
#include "core/data/price_rec.h"
#include "core/data/record_codec.h"

namespace tickwise {

// Random access to the records of an existing data file.
class DataFileReader {
 public:
  DataFileReader() = default;
  explicit DataFileReader(const std::string& path);  // throws EInOutError

  bool IsOpen() const { return static_cast<bool>(file_); }
  // File size divided by 40; a trailing partial record does not count.
  std::int64_t Count() const { return count_; }
  // Record `index`; throws EInOutError when it is outside 0..Count()-1.
  PriceRec Read(std::int64_t index);
  // Reads `out.size()` records starting at `first` with one positioned read (no seek, nothing
  // read twice); throws when out of range or when the file ends early.
  void ReadRange(std::int64_t first, std::span<PriceRec> out);

 private:
  FileHandle file_;
  std::int64_t count_ = 0;
  std::string path_;
};

// Creates (or truncates) a data file and appends records to it. A symbolic link, FIFO or device
// in the file's place is refused, never written through.
class DataFileWriter {
 public:
  explicit DataFileWriter(const std::string& path);  // throws EInOutError
  ~DataFileWriter();  // flushes; errors at this point are lost, so call Close() to see them
  DataFileWriter(const DataFileWriter&) = delete;
  DataFileWriter& operator=(const DataFileWriter&) = delete;

  void Append(const PriceRec& rec) {
    if (!file_) ThrowNotOpen();
    EncodePriceRec(rec, buffer_.get() + used_);
    used_ += kPriceRecSize;
    ++count_;
    if (used_ == kBufferBytes) Flush();
  }
  std::int64_t Count() const { return count_; }
  // About 640 KB: the data file of a long series goes out in few large writes.
  static constexpr std::size_t kBufferBytes = 16384 * kPriceRecSize;
  // Flushes and closes; throws EInOutError when the data could not be written.
  void Close();

 private:
  void Flush();
  [[noreturn]] void ThrowNotOpen() const;
  FileHandle file_;
  std::unique_ptr<std::uint8_t[]> buffer_;  // allocated once; the first used_ bytes await writing
  std::size_t used_ = 0;
  std::int64_t count_ = 0;
  std::string path_;
};

// Reads a whole data file (tests, tools and small conversions).
std::vector<PriceRec> ReadAllRecords(const std::string& path);
// Writes a whole data file.
void WriteAllRecords(const std::string& path, std::span<const PriceRec> records);
// Record count of a data file, or -1 when it cannot be opened.
std::int64_t DataFileCount(const std::string& path);

}  // namespace tickwise
