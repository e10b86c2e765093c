#include "core/data/data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/common/errors.h"
#include "core/data/record_codec.h"

namespace tickwise {

namespace {
constexpr std::size_t kWriteBufferRecords = 2048;

std::string IoMessage(const char* what, const std::string& path) {
  return std::string(what) + " \"" + path + "\": " + std::strerror(errno);
}
}  // namespace

DataFileReader::DataFileReader(const std::string& path) : path_(path) {
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) throw EInOutError(IoMessage("Cannot open data file", path));
  if (std::fseek(file_, 0, SEEK_END) != 0) {
    std::fclose(file_);
    file_ = nullptr;
    throw EInOutError(IoMessage("Cannot read data file", path));
  }
  long size = std::ftell(file_);
  if (size < 0) {
    std::fclose(file_);
    file_ = nullptr;
    throw EInOutError(IoMessage("Cannot read data file", path));
  }
  count_ = size / static_cast<long>(kPriceRecSize);
}

DataFileReader::~DataFileReader() {
  if (file_) std::fclose(file_);
}

DataFileReader::DataFileReader(DataFileReader&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      path_(std::move(other.path_)) {}

DataFileReader& DataFileReader::operator=(DataFileReader&& other) noexcept {
  if (this != &other) {
    if (file_) std::fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
    count_ = std::exchange(other.count_, 0);
    path_ = std::move(other.path_);
  }
  return *this;
}

PriceRec DataFileReader::Read(std::int64_t index) {
  PriceRec rec;
  ReadRange(index, std::span<PriceRec>(&rec, 1));
  return rec;
}

void DataFileReader::ReadRange(std::int64_t first, std::span<PriceRec> out) {
  if (!file_) throw EInOutError("Data file is not open");
  const auto n = static_cast<std::int64_t>(out.size());
  if (first < 0 || n > count_ || first > count_ - n)
    throw EInOutError("Read beyond end of file \"" + path_ + "\"");
  if (n == 0) return;
  if (std::fseek(file_, static_cast<long>(first * static_cast<std::int64_t>(kPriceRecSize)),
                 SEEK_SET) != 0)
    throw EInOutError(IoMessage("Cannot seek in data file", path_));
  std::uint8_t chunk[kPriceRecSize * 256];
  std::int64_t done = 0;
  while (done < n) {
    const std::int64_t batch = std::min<std::int64_t>(256, n - done);
    const std::size_t bytes = static_cast<std::size_t>(batch) * kPriceRecSize;
    if (std::fread(chunk, 1, bytes, file_) != bytes)
      throw EInOutError("Read beyond end of file \"" + path_ + "\"");
    for (std::int64_t i = 0; i < batch; ++i)
      out[static_cast<std::size_t>(done + i)] = DecodePriceRec(chunk + i * kPriceRecSize);
    done += batch;
  }
}

DataFileWriter::DataFileWriter(const std::string& path) : path_(path) {
  // Never through a link planted under a temporary name of the program folder.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  file_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!file_) {
    if (fd >= 0) ::close(fd);
    throw EInOutError(IoMessage("Cannot create data file", path));
  }
  buffer_.resize(kWriteBufferRecords * kPriceRecSize);
}

DataFileWriter::~DataFileWriter() {
  if (file_) {
    try {
      Flush();
    } catch (...) {
    }
    std::fclose(file_);
  }
}

void DataFileWriter::Append(const PriceRec& rec) {
  if (!file_) throw EInOutError("Data file \"" + path_ + "\" is closed");
  EncodePriceRec(rec, buffer_.data() + used_);
  used_ += kPriceRecSize;
  ++count_;
  if (used_ == buffer_.size()) Flush();
}

void DataFileWriter::Flush() {
  if (used_ == 0) return;
  const std::size_t written = std::fwrite(buffer_.data(), 1, used_, file_);
  const bool ok = written == used_;
  used_ = 0;
  if (!ok) throw EInOutError(IoMessage("Cannot write data file", path_));
}

void DataFileWriter::Close() {
  if (!file_) return;
  std::FILE* f = file_;
  try {
    Flush();
  } catch (...) {
    std::fclose(f);
    file_ = nullptr;
    throw;
  }
  file_ = nullptr;
  if (std::fclose(f) != 0) throw EInOutError(IoMessage("Cannot write data file", path_));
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
