#include "core/common/line_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/common/byte_scan.h"
#include "core/common/errors.h"

namespace tickwise {

namespace {
constexpr std::size_t kChunk = 1 << 20;
constexpr std::size_t kMinBuffer = 4096;
}  // namespace

LineReader::LineReader(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw EInOutError("Cannot open file \"" + path + "\". It is a folder.");
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) throw EInOutError("Cannot open file \"" + path + "\". " + std::strerror(errno));
  // A small file gets a buffer of its own size, so that walking through many short files does
  // not clear a megabyte for each of them.
  std::size_t size = kChunk;
  if (S_ISREG(st.st_mode) && st.st_size >= 0)
    size = std::clamp<std::size_t>(static_cast<std::size_t>(st.st_size) + 1, kMinBuffer, kChunk);
  buffer_.resize(size);
}

LineReader::~LineReader() {
  if (file_) std::fclose(file_);
}

bool LineReader::Fill() {
  if (eof_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Only a line longer than the whole buffer makes it grow.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
  if (got == 0) {
    if (std::ferror(file_)) throw EInOutError("Read error");
    eof_ = true;
    return false;
  }
  end_ += got;
  bytes_read_ += static_cast<long long>(got);
  return true;
}

bool LineReader::Next(std::string_view& line) {
  std::size_t scan = begin_;
  for (;;) {
    if (skip_lf_) {
      if (begin_ == end_ && !Fill()) return false;
      if (begin_ < end_) {
        skip_lf_ = false;
        if (buffer_[begin_] == '\n') ++begin_;
        scan = begin_;
      }
      continue;
    }
    const char* base = buffer_.data();
    const std::size_t i =
        static_cast<std::size_t>(FindEither(base + scan, base + end_, '\n', '\r') - base);
    if (i < end_) {
      line = std::string_view(base + begin_, i - begin_);
      if (base[i] == '\r') skip_lf_ = true;
      begin_ = i + 1;
      ++line_number_;
      return true;
    }
    const std::size_t consumed = i - begin_;
    if (!Fill()) {
      if (begin_ == end_) return false;
      line = std::string_view(buffer_.data() + begin_, end_ - begin_);
      begin_ = end_;
      ++line_number_;
      return true;
    }
    scan = begin_ + consumed;
  }
}

}  // namespace tickwise
