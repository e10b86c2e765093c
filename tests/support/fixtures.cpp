/*
 * Builds PriceRec values for tests; the full OHLCV form is layered on the date-and-close form, so
 * both encode dates through EncodeDate.
 */
#include "support/fixtures.h"

#include "core/common/day_number.h"

namespace tickwise::testing {

PriceRec Bar(int year, int month, int day, float close) {
  PriceRec r;
  r.Date = EncodeDate(year, month, day);
  r.Close = close;
  return r;
}

PriceRec Bar(int year, int month, int day, float open, float high, float low, float close,
             float volume) {
  PriceRec r = Bar(year, month, day, close);
  r.Open = open;
  r.High = high;
  r.Low = low;
  r.Volume = volume;
  return r;
}

}  // namespace tickwise::testing
