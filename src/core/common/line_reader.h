// Reads a text file line by line through a large buffer, without an allocation per line. A line
// ends at LF, CR LF or a lone CR; the returned view is valid until the next call.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tickwise {

class LineReader {
 public:
  explicit LineReader(const std::string& path);  // throws EInOutError
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // False at the end of the file.
  bool Next(std::string_view& line);
  long long LineNumber() const { return line_number_; }
  long long BytesRead() const { return bytes_read_; }

 private:
  bool Fill();
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  std::size_t begin_ = 0, end_ = 0;
  bool eof_ = false;
  bool skip_lf_ = false;  // the previous line ended with CR; a following LF belongs to it
  long long line_number_ = 0;
  long long bytes_read_ = 0;
};

}  // namespace tickwise
