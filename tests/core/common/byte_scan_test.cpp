// The eight-bytes-at-a-time scans find the same byte, and the same digits, as a plain loop.
#include "core/common/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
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

// Digits taken a word at a time: the same count and number as a plain loop, for every limit and
// every mix of digits, the bytes just below and above them ('/', ':'), bytes that carry when
// added to (0x8A and up) and bytes with the high bit set.
TEST(ByteScan, LeadingDigitsLikeAPlainLoop) {
  const char alphabet[] = {'0', '1',  '5',  '9',    '/',    ':',    '.',    ',', '-',
                           ' ', '\n', '\0', '\x8a', '\xb9', '\xff', '\x7f', 'a', 'F'};
  std::mt19937 random(17);
  for (int trial = 0; trial < 400000; ++trial) {
    char bytes[8];
    for (char& b : bytes) {
      // Mostly digits, so that long runs are common.
      const unsigned pick = random() % (2 * sizeof alphabet);
      b = pick < sizeof alphabet ? alphabet[pick] : static_cast<char>('0' + pick % 10);
    }
    const int limit = static_cast<int>(random() % 9);
    DigitRun plain;
    while (plain.length < limit && bytes[plain.length] >= '0' && bytes[plain.length] <= '9')
      plain.value = plain.value * 10 + static_cast<unsigned>(bytes[plain.length++] - '0');
    const DigitRun fast = LeadingDigits(bytes, limit);
    ASSERT_EQ(fast.length, plain.length) << std::string(bytes, 8) << " limit " << limit;
    ASSERT_EQ(fast.value, plain.value) << std::string(bytes, 8) << " limit " << limit;
  }
}

}  // namespace
}  // namespace tickwise
