#include "core/common/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/common/byte_scan.h"
#include "core/common/errors.h"
#include "core/common/texts.h"

namespace tickwise {

namespace {
constexpr std::size_t kChunk = 1 << 20;
constexpr std::size_t kMinBuffer = 4096;
}  // namespace

LineReader::LineReader(const std::string& path) : path_(path) {
  OpenedRegularFile opened = OpenRegularFileForReading(path);
  file_ = std::move(opened.file);
  // A small file gets a buffer of its own size, so that walking through many short files does
  // not clear a megabyte for each of them.
  const std::size_t size =
      static_cast<std::size_t>(std::clamp<std::uint64_t>(opened.size + 1, kMinBuffer, kChunk));
  buffer_.resize(size + kReadableAfterLine);
  // A UTF-8 byte-order mark is not part of the first line.
  if (Fill() && end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) begin_ = 3;
}

bool LineReader::Fill() {
  if (eof_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Only a line longer than the whole buffer makes it grow. The last kReadableAfterLine bytes are
  // never filled.
  if (end_ == Room()) buffer_.resize(Room() * 2 + kReadableAfterLine);
  // Straight from the file into the buffer (the stream's own buffer would split the read).
  ssize_t got;
  do {
    got = ::read(::fileno(file_.get()), buffer_.data() + end_, Room() - end_);
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw EInOutError(std::string(texts::kReadError) + "\"" + path_ + "\"");
  if (got == 0) {
    eof_ = true;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  bytes_read_ += static_cast<long long>(got);
  return true;
}

// The line from begin_ to `stop` (exclusive); an error when it is too long.
bool LineReader::TakeLine(std::size_t stop, std::string_view& line) {
  ++line_number_;
  if (stop - begin_ > kMaxLineBytes)
    throw EConvertError(std::string(texts::kLine) + std::to_string(line_number_) +
                        std::string(texts::kLineTooLong) + std::to_string(kMaxLineBytes) +
                        std::string(texts::kBytesEnd));
  line = std::string_view(buffer_.data() + begin_, stop - begin_);
  line_start_ = begin_;
  return true;
}

// The buffer is moved only by a Next, so the last line is still where it was returned.
void LineReader::Unread() {
  begin_ = line_start_;
  skip_lf_ = false;  // a line end after the line is found again with it
  --line_number_;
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
      TakeLine(i, line);
      if (base[i] == '\r') skip_lf_ = true;
      begin_ = i + 1;
      return true;
    }
    const std::size_t consumed = i - begin_;
    // A line without an end in sight is refused before the buffer grows past the limit.
    if (consumed > kMaxLineBytes) return TakeLine(i, line);
    if (!Fill()) {
      if (begin_ == end_) return false;
      TakeLine(end_, line);
      begin_ = end_;
      return true;
    }
    scan = begin_ + consumed;
  }
}

}  // namespace tickwise
