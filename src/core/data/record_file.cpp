#include "core/data/record_file.h"

#include <filesystem>
#include <system_error>

#include "core/common/errors.h"
#include "core/common/texts.h"

namespace tickwise {

namespace {
std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}
}  // namespace

RecordFile::RecordFile(const std::string& path, std::size_t record_size)
    : path_(path), record_size_(record_size == 0 ? 1 : record_size) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec || !fs::exists(status))
    throw EInOutError(std::string(texts::kFileNotFound) + Quoted(path));
  if (!fs::is_regular_file(status))
    throw EInOutError(Quoted(path) + std::string(texts::kNotAReadableFile));
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) throw EInOutError(std::string(texts::kCannotOpen) + Quoted(path));
  if (std::fseek(file_, 0, SEEK_END) != 0) {
    std::fclose(file_);
    throw EInOutError(std::string(texts::kReadError) + Quoted(path));
  }
  const long size = std::ftell(file_);
  if (size < 0) {
    std::fclose(file_);
    throw EInOutError(std::string(texts::kReadError) + Quoted(path));
  }
  record_count_ = static_cast<std::int64_t>(static_cast<std::uint64_t>(size) / record_size_);
}

RecordFile::~RecordFile() {
  if (file_) std::fclose(file_);
}

bool RecordFile::Read(std::int64_t index, std::span<std::uint8_t> out) {
  if (index < 0 || index >= record_count_ || out.size() != record_size_) return false;
  const auto offset = static_cast<std::uint64_t>(index) * record_size_;
  // Sequential reads need no seek (a seek would drop the stream's read buffer).
  const bool positioned = index == next_index_;
  next_index_ = -1;
  if ((!positioned && std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) ||
      std::fread(out.data(), 1, record_size_, file_) != record_size_)
    throw EInOutError(std::string(texts::kReadError) + Quoted(path_));
  next_index_ = index + 1;
  return true;
}

}  // namespace tickwise
