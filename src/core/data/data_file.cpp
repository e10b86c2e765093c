/*
 * Reads and writes flat files of fixed-size price records. DataFileReader takes its record count
 * from the file size and fills spans of records with positioned reads, decoding each record only
 * on big-endian machines. DataFileWriter sends its buffer to the file with raw write calls on
 * Flush and Close. ReadAllRecords, WriteAllRecords and DataFileCount wrap both classes for
 * whole-file use. Only Close reports a failed final write, because the destructor swallows errors.
 */
#include "core/data/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "core/common/errors.h"
#include "core/common/texts.h"
#include "core/data/record_codec.h"

namespace tickwise {

namespace {

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}
std::string IoMessage(std::string_view what, const std::string& path) {
  return std::string(what) + Quoted(path) + ": " + std::strerror(errno);
}
}  // namespace

DataFileReader::DataFileReader(const std::string& path) : path_(path) {
  OpenedRegularFile opened = OpenRegularFileForReading(path);
  file_ = std::move(opened.file);
  // Integer division means a trailing partial record is not counted.
  count_ = static_cast<std::int64_t>(opened.size / kPriceRecSize);
}

PriceRec DataFileReader::Read(std::int64_t index) {
  PriceRec rec;
  ReadRange(index, std::span<PriceRec>(&rec, 1));
  return rec;
}

void DataFileReader::ReadRange(std::int64_t first, std::span<PriceRec> out) {
  if (!file_) throw EInOutError(std::string(texts::kDataFileNotOpen) + Quoted(path_));
  const auto n = static_cast<std::int64_t>(out.size());
  // The test is written as first > count_ - n, not first + n > count_, so the sum cannot overflow.
  // The test n > count_ before it keeps count_ - n from going negative.
  if (first < 0 || n > count_ || first > count_ - n)
    throw EInOutError(std::string(texts::kReadBeyondEnd) + Quoted(path_));
  // An empty range is accepted even at first == count_, after the bounds check has passed.
  if (n == 0) return;
  // One positioned read straight into the records: the file's layout is the records' own on a
  // little-endian machine; elsewhere each record is decoded in place below.
  auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
  const std::size_t total = static_cast<std::size_t>(n) * kPriceRecSize;
  const int fd = ::fileno(file_.get());
  auto offset = static_cast<off_t>(first * static_cast<std::int64_t>(kPriceRecSize));
  std::size_t done = 0;
  while (done < total) {
    // pread leaves the stream position alone. A short read continues from the new offset, and an
    // interrupted call is simply retried.
    const ssize_t got = ::pread(fd, bytes + done, total - done, offset);
    if (got < 0 && errno == EINTR) continue;
    // Zero bytes means the file has become shorter since it was opened, so it is reported as a
    // read beyond the end.
    if (got <= 0) throw EInOutError(std::string(texts::kReadBeyondEnd) + Quoted(path_));
    done += static_cast<std::size_t>(got);
    offset += static_cast<off_t>(got);
  }
  if constexpr (std::endian::native != std::endian::little) {
    for (std::int64_t i = 0; i < n; ++i) {
      std::uint8_t encoded[kPriceRecSize];
      // The record is copied out first because writing out[i] overwrites the very bytes being
      // decoded.
      std::memcpy(encoded, bytes + i * kPriceRecSize, kPriceRecSize);
      out[static_cast<std::size_t>(i)] = DecodePriceRec(encoded);
    }
  }
}

DataFileWriter::DataFileWriter(const std::string& path)
    : file_(CreateFileForWriting(path)),
      buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kBufferBytes)),
      path_(path) {}

// Any flush failure is lost here, so callers must use Close to learn of write errors.
DataFileWriter::~DataFileWriter() {
  if (file_) {
    try {
      Flush();
    } catch (...) {
    }
  }
}

void DataFileWriter::ThrowNotOpen() const {
  throw EInOutError(std::string(texts::kDataFileNotOpen) + Quoted(path_));
}

// The buffer goes to the file with one write (more only when the kernel takes less), not through
// the stream's own small buffer.
void DataFileWriter::Flush() {
  if (used_ == 0) return;
  const int fd = ::fileno(file_.get());
  std::size_t done = 0;
  bool ok = true;
  while (done < used_) {
    const ssize_t n = ::write(fd, buffer_.get() + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // The buffer is emptied even after a failure, so a later Flush or Close never writes the same
  // bytes twice.
  used_ = 0;
  if (!ok) throw EInOutError(IoMessage(texts::kCannotWriteDataFile, path_));
}

void DataFileWriter::Close() {
  if (!file_) return;
  try {
    Flush();
  } catch (...) {
    // The file is closed before the write error is rethrown. The result of this close is ignored
    // so that the first error is the one reported.
    file_.Close();
    throw;
  }
  // A failing close, which can carry a deferred write error, is also reported as a write failure.
  if (!file_.Close()) throw EInOutError(IoMessage(texts::kCannotWriteDataFile, path_));
}

std::vector<PriceRec> ReadAllRecords(const std::string& path) {
  DataFileReader reader(path);
  // The vector is sized from the record count so that one ReadRange fills it completely.
  std::vector<PriceRec> records(static_cast<std::size_t>(reader.Count()));
  reader.ReadRange(0, records);
  return records;
}

void WriteAllRecords(const std::string& path, std::span<const PriceRec> records) {
  DataFileWriter writer(path);
  for (const PriceRec& r : records) writer.Append(r);
  writer.Close();
}

std::int64_t DataFileCount(const std::string& path) {
  try {
    return DataFileReader(path).Count();
  } catch (const EInOutError&) {
    // -1 tells an unopenable file apart from an empty one, which counts 0. Errors other than
    // EInOutError still propagate.
    return -1;
  }
}

}  // namespace tickwise
