#include "core/chartwin/convert_interval.h"

#include <algorithm>
#include <vector>

#include "core/common/day_number.h"
#include "core/data/data_file.h"
#include "core/data/src_file_reader.h"

namespace tickwise {
namespace {

constexpr int kFriday = 6;

// The period key of a record: its weekday (1 Sunday .. 7 Saturday) or its month.
struct PeriodKey {
  int key = 0;
  int year = 0;
};

PeriodKey KeyOf(const PriceRec& rec, Interval interval) {
  if (interval == Interval::Weekly) return {DayOfWeek(rec.Date), 0};
  const CivilDate date = DecodeDate(rec.Date);
  return {date.month, date.year};
}

bool StartsNewPeriod(const PriceRec& rec, const PeriodKey& key, const PriceRec& prev,
                     const PeriodKey& prev_key, Interval interval) {
  if (interval == Interval::Weekly) {
    // Weekdays run up within a week; a weekday not later than the previous one starts the next
    // week. A gap of seven days or more also ends a week, so that a week without trading never
    // merges the weeks on either side of it.
    return key.key <= prev_key.key || rec.Date - prev.Date >= 7;
  }
  return key.key != prev_key.key || key.year != prev_key.year;
}

void Merge(PriceRec& bar, const PriceRec& rec) {
  bar.Date = rec.Date;
  bar.High = std::max(bar.High, rec.High);
  bar.Low = std::min(bar.Low, rec.Low);
  bar.Close = rec.Close;
  bar.Volume += rec.Volume;
  bar.TcBop = rec.TcBop;
  bar.TcMs += rec.TcMs;
}

}  // namespace

std::string ConvertInterval(const std::string& daily_path, Interval interval,
                            TempNameService& temp_names) {
  const std::string target = temp_names.MakeTempName();
  try {
    DataFileReader in(daily_path);
    DataFileWriter out(target);
    std::vector<PriceRec> block(4096);
    bool open = false;
    PriceRec bar, prev;
    PeriodKey prev_key;
    bool done = false;
    for (std::int64_t first = 0; first < in.Count() && !done;) {
      const auto take = std::min<std::int64_t>(in.Count() - first, 4096);
      std::span<PriceRec> part(block.data(), static_cast<std::size_t>(take));
      in.ReadRange(first, part);
      first += take;
      for (const PriceRec& rec : part) {
        if (rec.Date == 0) {
          done = true;
          break;
        }
        const PeriodKey key = KeyOf(rec, interval);
        if (!open) {
          bar = rec;
          open = true;
        } else if (StartsNewPeriod(rec, key, prev, prev_key, interval)) {
          out.Append(bar);
          bar = rec;
        } else {
          Merge(bar, rec);
        }
        prev = rec;
        prev_key = key;
      }
    }
    if (open && interval == Interval::Weekly && prev_key.key == kFriday) out.Append(bar);
    out.Close();
  } catch (...) {
    DeleteFileQuietly(target);
    throw;
  }
  return target;
}

}  // namespace tickwise
