#include "core/data/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/common/errors.h"
#include "core/common/texts.h"
#include "core/data/record_codec.h"

namespace tickwise {

namespace {
constexpr std::size_t kWriteBufferRecords = 2048;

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
  if (first < 0 || n > count_ || first > count_ - n)
    throw EInOutError(std::string(texts::kReadBeyondEnd) + Quoted(path_));
  if (n == 0) return;
  if (std::fseek(file_.get(), static_cast<long>(first * static_cast<std::int64_t>(kPriceRecSize)),
                 SEEK_SET) != 0)
    throw EInOutError(IoMessage(texts::kCannotSeekDataFile, path_));
  std::uint8_t chunk[kPriceRecSize * 256];
  std::int64_t done = 0;
  while (done < n) {
    const std::int64_t batch = std::min<std::int64_t>(256, n - done);
    const std::size_t bytes = static_cast<std::size_t>(batch) * kPriceRecSize;
    if (std::fread(chunk, 1, bytes, file_.get()) != bytes)
      throw EInOutError(std::string(texts::kReadBeyondEnd) + Quoted(path_));
    for (std::int64_t i = 0; i < batch; ++i)
      out[static_cast<std::size_t>(done + i)] = DecodePriceRec(chunk + i * kPriceRecSize);
    done += batch;
  }
}

DataFileWriter::DataFileWriter(const std::string& path)
    : file_(CreateFileForWriting(path)), path_(path) {
  buffer_.resize(kWriteBufferRecords * kPriceRecSize);
}

DataFileWriter::~DataFileWriter() {
  if (file_) {
    try {
      Flush();
    } catch (...) {
    }
  }
}

void DataFileWriter::Append(const PriceRec& rec) {
  if (!file_) throw EInOutError(std::string(texts::kDataFileNotOpen) + Quoted(path_));
  EncodePriceRec(rec, buffer_.data() + used_);
  used_ += kPriceRecSize;
  ++count_;
  if (used_ == buffer_.size()) Flush();
}

void DataFileWriter::Flush() {
  if (used_ == 0) return;
  const std::size_t written = std::fwrite(buffer_.data(), 1, used_, file_.get());
  const bool ok = written == used_;
  used_ = 0;
  if (!ok) throw EInOutError(IoMessage(texts::kCannotWriteDataFile, path_));
}

void DataFileWriter::Close() {
  if (!file_) return;
  try {
    Flush();
  } catch (...) {
    file_.Close();
    throw;
  }
  if (!file_.Close()) throw EInOutError(IoMessage(texts::kCannotWriteDataFile, path_));
}

std::vector<PriceRec> ReadAllRecords(const std::string& path) {
  DataFileReader reader(path);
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
    return -1;
  }
}

}  // namespace tickwise
