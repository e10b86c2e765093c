// The 48-bit real: byte layout and rounding on every store.
#include "core/indicators/real48.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace tickwise
