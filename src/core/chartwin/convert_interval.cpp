#include "core/chartwin/convert_interval.h"

#include <algorithm>
#include <span>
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

// Takes the daily records in order and writes the finished bars; the last bar is written by
// Finish when it is complete.
class BarMerger {
 public:
  BarMerger(Interval interval, DataFileWriter& out, std::vector<PriceRec>* kept)
      : interval_(interval), out_(out), kept_(kept) {}

  // False once a record with Date 0 (the end of the data) was met; nothing after it counts.
  bool Add(std::span<const PriceRec> part) {
    for (const PriceRec& rec : part) {
      if (rec.Date == 0) return false;
      const PeriodKey key = KeyOf(rec, interval_);
      if (!open_) {
        bar_ = rec;
        open_ = true;
      } else if (StartsNewPeriod(rec, key, prev_, prev_key_, interval_)) {
        Write(bar_);
        bar_ = rec;
      } else {
        Merge(bar_, rec);
      }
      prev_ = rec;
      prev_key_ = key;
    }
    return true;
  }

  void Finish() {
    if (open_ && interval_ == Interval::Weekly && prev_key_.key == kFriday) Write(bar_);
    out_.Close();
  }

 private:
  void Write(const PriceRec& bar) {
    out_.Append(bar);
    if (kept_) kept_->push_back(bar);
  }

  Interval interval_;
  DataFileWriter& out_;
  std::vector<PriceRec>* kept_;
  bool open_ = false;
  PriceRec bar_, prev_;
  PeriodKey prev_key_;
};

}  // namespace

std::string ConvertInterval(const std::string& daily_path, Interval interval,
                            TempNameService& temp_names) {
  const std::string target = temp_names.MakeTempName();
  try {
    DataFileReader in(daily_path);
    DataFileWriter out(target);
    BarMerger merger(interval, out, nullptr);
    std::vector<PriceRec> block(4096);
    for (std::int64_t first = 0; first < in.Count();) {
      const auto take = std::min<std::int64_t>(in.Count() - first, 4096);
      std::span<PriceRec> part(block.data(), static_cast<std::size_t>(take));
      in.ReadRange(first, part);
      first += take;
      if (!merger.Add(part)) break;
    }
    merger.Finish();
  } catch (...) {
    DeleteFileQuietly(target);
    throw;
  }
  return target;
}

ConvertedRecords ConvertIntervalRecords(std::span<const PriceRec> daily, Interval interval,
                                        TempNameService& temp_names) {
  ConvertedRecords result;
  result.path = temp_names.MakeTempName();
  try {
    DataFileWriter out(result.path);
    BarMerger merger(interval, out, &result.records);
    merger.Add(daily);
    merger.Finish();
  } catch (...) {
    DeleteFileQuietly(result.path);
    throw;
  }
  return result;
}

}  // namespace tickwise
