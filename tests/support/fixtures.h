// Small writers for test fixtures: price records and data files.
#pragma once

#include <string>
#include <vector>

#include "core/data/price_rec.h"

namespace tickwise::testing {

// A record with the given date and close (other fields 0).
PriceRec Bar(int year, int month, int day, float close);
// A full OHLCV record.
PriceRec Bar(int year, int month, int day, float open, float high, float low, float close,
             float volume);

}  // namespace tickwise::testing
