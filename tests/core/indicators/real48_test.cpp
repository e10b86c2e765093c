// The 48-bit real: byte layout and rounding on every store.
#include "core/indicators/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/common/errors.h"

namespace tickwise {
namespace {

using Bytes6 = std::array<std::uint8_t, 6>;

TEST(Real48, ByteLayout) {
  struct Case {
    long double value;
    Bytes6 bytes;
  };
  const Case cases[] = {
      {0.0L, {0, 0, 0, 0, 0, 0}},
      {1.0L, {0x81, 0, 0, 0, 0, 0}},
      {-1.0L, {0x81, 0, 0, 0, 0, 0x80}},
      {0.5L, {0x80, 0, 0, 0, 0, 0}},
      {10.0L, {0x84, 0, 0, 0, 0, 0x20}},  // 1.25 x 2^3
      {-3.0L, {0x82, 0, 0, 0, 0, 0xC0}},  // 1.5 x 2^1, sign
      {1.0L + std::ldexp(1.0L, -39), {0x81, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Real48 r = c.value;
    EXPECT_EQ(r.ToBytes(), c.bytes) << static_cast<double>(c.value);
    EXPECT_EQ(Real48::FromBytes(c.bytes).Value(), c.value);
  }
}

TEST(Real48, StoresRoundToNearestTiesToEven) {
  const long double ulp = std::ldexp(1.0L, -39);  // spacing just above 1
  struct Case {
    long double in, out;
  };
  const Case cases[] = {
      {1.0L + ulp / 2, 1.0L},                     // tie: down to the even neighbour
      {1.0L + 3 * ulp / 2, 1.0L + 2 * ulp},       // tie: up to the even neighbour
      {1.0L + ulp / 2 + ulp / 1024, 1.0L + ulp},  // above the tie
      {1.0L + ulp / 4, 1.0L},
      {2.0L - ulp / 4, 2.0L},  // rounds up into the next binade
      {-(1.0L + 3 * ulp / 2), -(1.0L + 2 * ulp)},
  };
  for (const Case& c : cases) {
    Real48 r;
    r = c.in;
    EXPECT_EQ(r.Value(), c.out);
  }
  Real48 tenth = 0.1L;
  EXPECT_NE(tenth.Value(), 0.1L);
  EXPECT_LT(std::fabs(tenth.Value() - 0.1L), std::ldexp(1.0L, -43));
}

TEST(Real48, RangeLimits) {
  EXPECT_EQ(Real48(std::ldexp(1.0L, -200)).Value(), 0.0L);  // too small becomes 0
  EXPECT_EQ(Real48(std::ldexp(1.0L, -128)).ToBytes()[0], 1);
  EXPECT_EQ(Real48(Real48::Max()).Value(), Real48::Max());
  EXPECT_THROW(Real48(std::ldexp(1.0L, 127)), EMathError);
  EXPECT_THROW(Real48(NAN), EMathError);
}

TEST(Real48, RoundTripOfManyValues) {
  long double v = 1.0L / 3;
  for (int k = 0; k < 200; ++k) {
    Real48 r = v;
    EXPECT_EQ(Real48::FromBytes(r.ToBytes()).Value(), r.Value());
    v = v * -1.37L + 0.001L;
  }
}

// The register-only rounding of every store gives the very bits of the rounding done on the
// significand: random values, exact ties of both parities, carries into the next power of two,
// both ends of the range, zeros and faults.
TEST(Real48, RoundMatchesBitRounding) {
  const auto make = [](std::uint64_t significand, int exponent, bool negative) {
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &significand, 8);
    const auto sign_exponent = static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0));
    std::memcpy(raw + 8, &sign_exponent, 2);
    long double v = 0;
    std::memcpy(&v, raw, 10);
    return v;
  };
  const auto same = [](long double value) {
    long double fast = 0, bits = 0;
    bool fast_threw = false, bits_threw = false;
    std::string fast_text, bits_text;
    try {
      fast = Real48::Round(value);
    } catch (const EMathError& e) {
      fast_threw = true;
      fast_text = e.what();
    }
    try {
      bits = Real48::RoundBits(value);
    } catch (const EMathError& e) {
      bits_threw = true;
      bits_text = e.what();
    }
    if (fast_threw || bits_threw) return fast_threw == bits_threw && fast_text == bits_text;
    return std::memcmp(&fast, &bits, 10) == 0;
  };
  std::mt19937_64 random(48);
  constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
  constexpr std::uint64_t kDropped = (std::uint64_t{1} << 24) - 1;
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 23;
  int failures = 0;
  for (int i = 0; i < 200000 && failures < 5; ++i) {
    std::uint64_t significand = random() | kTopBit;
    switch (i % 6) {
      case 1:
        significand = (significand & ~kDropped) | kHalf;
        break;  // exact tie
      case 2:
        significand = (significand & ~kDropped) | (kHalf - 1);
        break;  // just below
      case 3:
        significand = (significand & ~kDropped) | (kHalf + 1);
        break;  // just above
      case 4:
        significand = ~std::uint64_t{0} & ~(kHalf - 1);
        break;  // tie, all ones
      case 5:
        significand = ~std::uint64_t{0};
        break;  // carries over
      default:
        break;
    }
    // Exponents across the whole format, and past both of its ends.
    const int exponent = 16383 + static_cast<int>(random() % 300) - 150;
    const long double value = make(significand, exponent, (random() & 1) != 0);
    if (!same(value)) {
      ++failures;
      ADD_FAILURE() << "differs for " << static_cast<double>(value);
    }
  }
  const long double edges[] = {0.0L,
                               -0.0L,
                               Real48::Max(),
                               -Real48::Max(),
                               std::ldexp(1.0L, 127),
                               std::ldexp(1.0L, 127) * (1 - 0x1p-41L),
                               std::ldexp(1.0L, -128),
                               std::ldexp(1.0L, -128) * (1 - 0x1p-41L),
                               std::ldexp(1.0L, -129),
                               std::numeric_limits<long double>::max(),
                               std::numeric_limits<long double>::denorm_min(),
                               std::numeric_limits<long double>::infinity(),
                               -std::numeric_limits<long double>::infinity(),
                               std::numeric_limits<long double>::quiet_NaN()};
  for (long double value : edges) EXPECT_TRUE(same(value)) << static_cast<double>(value);
  EXPECT_FALSE(std::signbit(Real48::Round(-0.0L)));
}

}  // namespace
}  // namespace tickwise
