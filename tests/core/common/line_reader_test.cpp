#include "core/common/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/errors.h"
#include "support/temp_dir.h"

namespace tickwise {
namespace {

using testing::TempDir;

std::vector<std::string> ReadLines(const std::string& path) {
  LineReader reader(path);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

// Lines of every length around the first buffer's size (the file size + 1 for small files, at
// least 4096 bytes), with every kind of line end falling on the buffer's edge.
TEST(LineReader, LinesAcrossTheBufferEdge) {
  TempDir dir;
  for (const char* end : {"\n", "\r\n", "\r"}) {
    for (std::size_t first : {4094u, 4095u, 4096u, 4097u, 8191u, 8192u, 8193u, 20000u}) {
      SCOPED_TRACE(std::to_string(first) + (end[0] == '\r' ? (end[1] ? " CRLF" : " CR") : " LF"));
      const std::vector<std::string> expected = {std::string(first, 'a'), "", "b",
                                                 std::string(5000, 'c'), "last"};
      std::string content;
      for (const auto& l : expected) content += l + end;
      content.pop_back();  // the last line has no line end (or only the CR of a CRLF)
      if (std::string(end) == "\r\n") content.pop_back();
      EXPECT_EQ(ReadLines(dir.Write("f.txt", content)), expected);
    }
  }
}

// A line given back is read again with its number, whatever ended it and the line before it.
TEST(LineReader, AnUnreadLineComesAgain) {
  TempDir dir;
  const struct {
    const char* content;
    std::vector<std::string> lines;
  } cases[] = {
      {"head\n1,2\n3,4\n", {"head", "1,2", "3,4"}},
      {"head\r\n1,2\r\n3,4", {"head", "1,2", "3,4"}},
      {"head\r1,2\r3,4\r", {"head", "1,2", "3,4"}},
      {"\xEF\xBB\xBFhead\r\n\r\n1,2", {"head", "", "1,2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    const std::string path = dir.Write("f.txt", c.content);
    for (std::size_t at = 0; at < c.lines.size(); ++at) {
      LineReader reader(path);
      std::string_view line;
      for (std::size_t k = 0; k <= at; ++k) ASSERT_TRUE(reader.Next(line));
      reader.Unread();
      EXPECT_EQ(reader.LineNumber(), static_cast<long long>(at));
      std::vector<std::string> rest;
      while (reader.Next(line)) rest.emplace_back(line);
      EXPECT_EQ(rest,
                std::vector<std::string>(c.lines.begin() + static_cast<long>(at), c.lines.end()));
      EXPECT_EQ(reader.LineNumber(), static_cast<long long>(c.lines.size()));
    }
  }
}

TEST(LineReader, EmptyFileAndFolder) {
  TempDir dir;
  EXPECT_TRUE(ReadLines(dir.Write("empty.txt", "")).empty());
  EXPECT_EQ(ReadLines(dir.Write("one.txt", "x")), std::vector<std::string>{"x"});
  EXPECT_THROW(LineReader{dir.path()}, EInOutError);
  EXPECT_THROW(LineReader{dir.File("missing.txt")}, EInOutError);
}

}  // namespace
}  // namespace tickwise
