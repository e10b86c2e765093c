// Reads a text file line by line through a large buffer, without an allocation per line. A line
// ends at LF, CR LF or a lone CR; the returned view is valid until the next call. A UTF-8
// byte-order mark at the start of the file is skipped. Only regular
// files are read, and a line longer than kMaxLineBytes is an error, so that no input (a FIFO,
// /dev/zero, a file without line ends) can make the reader wait or grow without end.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/regular_file.h"

namespace tickwise {

class LineReader {
 public:
  static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
  // Bytes after the end of every returned line that may be read (their values say nothing), so
  // that a line can be scanned a word at a time up to its last byte.
  static constexpr std::size_t kReadableAfterLine = 16;

  // Throws EInOutError when `path` is not a regular file that can be read.
  explicit LineReader(const std::string& path);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // False at the end of the file. Throws EConvertError naming the line number when a line is
  // longer than kMaxLineBytes, EInOutError on a read error.
  bool Next(std::string_view& line);
  // The line the last Next returned is returned once more by the following Next (as is its line
  // number); call it at most once after each successful Next.
  void Unread();
  long long LineNumber() const { return line_number_; }
  long long BytesRead() const { return bytes_read_; }

 private:
  bool Fill();
  std::size_t Room() const { return buffer_.size() - kReadableAfterLine; }
  bool TakeLine(std::size_t stop, std::string_view& line);
  FileHandle file_;
  std::string path_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  std::size_t line_start_ = 0;  // where the line last returned starts in buffer_
  bool eof_ = false;
  bool skip_lf_ = false;  // the previous line ended with CR; a following LF belongs to it
  long long line_number_ = 0;
  long long bytes_read_ = 0;
};

}  // namespace tickwise
