/*
 * Opens a regular file through OpenRegularFileForReading, takes its record count from the file
 * size, and reads single records by index. A read seeks only when the requested record is not the
 * one the stream already stands at, and next_index_ carries that position from one call to the
 * next.
 */
#include "core/data/record_file.h"

#include "core/common/errors.h"
#include "core/common/regular_file.h"
#include "core/common/texts.h"

namespace tickwise {

namespace {
std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}
}  // namespace

RecordFile::RecordFile(const std::string& path, std::size_t record_size)
    : path_(path), record_size_(record_size == 0 ? 1 : record_size) {
  OpenedRegularFile opened = OpenRegularFileForReading(path);
  file_ = std::move(opened.file);
  // For example, 1000 bytes of 53-byte records gives 18 records, and the 46 trailing bytes are
  // never read.
  record_count_ = static_cast<std::int64_t>(opened.size / record_size_);
}

bool RecordFile::Read(std::int64_t index, std::span<std::uint8_t> out) {
  if (index < 0 || index >= record_count_ || out.size() != record_size_) return false;
  const auto offset = static_cast<std::uint64_t>(index) * record_size_;
  // Sequential reads need no seek (a seek would drop the stream's read buffer).
  const bool positioned = index == next_index_;
  // The position is cleared before reading, so a read that throws leaves it unknown and the next
  // call seeks.
  next_index_ = -1;
  if ((!positioned && std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) != 0) ||
      std::fread(out.data(), 1, record_size_, file_.get()) != record_size_)
    throw EInOutError(std::string(texts::kReadError) + Quoted(path_));
  next_index_ = index + 1;
  return true;
}

}  // namespace tickwise
