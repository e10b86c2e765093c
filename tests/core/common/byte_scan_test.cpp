// The eight-bytes-at-a-time scan finds the same byte as a plain loop, wherever it lies and
// whatever surrounds it (bytes with the high bit set, neighbours one apart, no match at all).
#include "core/common/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace tickwise {
namespace {

TEST(ByteScan, FindsTheFirstMatchLikeAPlainLoop) {
  const char fillers[] = {'a', '\x80', '\xff', '\x0b', '\x0c', '\x0e', '\x09', ',' + 1, '\0'};
  for (char filler : fillers)
    for (std::size_t length = 0; length <= 40; ++length)
      for (std::size_t at = 0; at <= length; ++at) {
        std::string text(length, filler);
        if (at < length) text[at] = (at % 2 == 0) ? '\n' : '\r';
        if (at + 3 < length) text[at + 3] = ',';  // a later separator must not be taken
        const char* begin = text.data();
        const char* end = begin + text.size();
        const char* plain = begin;
        while (plain != end && *plain != '\n' && *plain != '\r') ++plain;
        EXPECT_EQ(FindEither(begin, end, '\n', '\r'), plain) << length << " " << at;
        const char* comma = begin;
        while (comma != end && *comma != ',') ++comma;
        EXPECT_EQ(FindByte(begin, end, ','), comma) << length << " " << at;
      }
}

}  // namespace
}  // namespace tickwise
