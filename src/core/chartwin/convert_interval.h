// Turning a daily data file into weekly or monthly bars, as a chart does right after loading.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/data/price_rec.h"
#include "core/data/temp_names.h"

namespace tickwise {

// Writes the weekly (interval 1) or monthly (interval 2) bars of the daily data file `daily_path`
// to a new temporary data file and returns its path; the daily file stays. A bar takes the date,
// close and balance of power of its newest day, the open and open interest of its first day, the
// highest high, the lowest low and the summed volume and money stream.
//
// A week is complete when its last day is a Friday, so a last week that ends on another day is
// left out; the month of the last record is always left out, as it may still be running.
// Throws EInOutError when a file cannot be read or written (the new file is then deleted).
std::string ConvertInterval(const std::string& daily_path, Interval interval,
                            TempNameService& temp_names);

// The same conversion of daily records held in memory (all records of a daily data file, oldest
// first): the bars go to a new temporary data file and stay in memory as well.
struct ConvertedRecords {
  std::string path;
  std::vector<PriceRec> records;  // the records of `path`
};
ConvertedRecords ConvertIntervalRecords(std::span<const PriceRec> daily, Interval interval,
                                        TempNameService& temp_names);

}  // namespace tickwise
