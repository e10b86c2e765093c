// Chart groups: the set of open charts saved to a ".grp" file and loaded back.
//
// File form (a value stream, no header): 0x01 list begin; per chart, in this order, the strings
// caption, first name, second name, then the integers source type, zoom level, interval, chart
// type, left, top, width, height, the indicator count N and N items of two integers each (kind,
// then pane; item 0 is the price record); 0x00 list end. Strings up to 255 bytes are 0x06 + a
// 1-byte length, longer ones 0x0C + a 4-byte length; integers take the smallest of the tags 0x02,
// 0x03 and 0x04 that holds the value, and any of the three is read.
//
// A group file may come from elsewhere, so nothing in it is trusted: the reader keeps what is
// sound and names the rest (see ReadGroupFile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/chartwin/indicator_request.h"
#include "core/common/message_sink.h"
#include "core/data/price_rec.h"

namespace tickwise {

class ValueReader;
class ValueWriter;

// One chart of a group.
struct TGroupRecObj {
  std::string Caption;     // the chart's Title
  std::string FirstName;   // the symbol or file
  std::string SecondName;  // the denominator of a relative-strength chart, else empty
  SourceType Source = SourceType::Ascii;
  std::int32_t Zoom = 1;  // 1..3
  Interval ChartInterval = Interval::Daily;
  std::uint8_t ChartType = 0;  // the price record's style: 0 line .. 4 candles
  std::int32_t Left = 0;       // window bounds in screen pixels
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<IndicatorRequest> Items;  // the chart's drawing list, price record first

  void WriteData(ValueWriter& writer) const;
  friend bool operator==(const TGroupRecObj&, const TGroupRecObj&) = default;
};

// The charts of a group in window order; owns its records.
class TGroupRecList {
 public:
  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  TGroupRecObj& operator[](std::size_t index) { return items_.at(index); }
  const TGroupRecObj& operator[](std::size_t index) const { return items_.at(index); }
  const std::vector<TGroupRecObj>& Items() const { return items_; }
  void Add(TGroupRecObj record) { items_.push_back(std::move(record)); }
  void Clear() { items_.clear(); }

  // The file bytes of the list.
  std::vector<std::uint8_t> Encode() const;
  // Writes the file through a temporary sibling renamed over `path`, so a failed write leaves the
  // old file as it was. Throws EInOutError.
  void SaveToFile(const std::string& path) const;

 private:
  std::vector<TGroupRecObj> items_;
};

// What a group file held: the sound charts, and one line per part that was left out or mended
// ("Chart 2: the source type 9 is unknown; the chart is left out").
struct GroupFileContents {
  TGroupRecList Charts;
  std::vector<std::string> Problems;
};

// Reads the bytes of a group file. Charts are read until the list end; a chart that cannot be
// read (the bytes end early, a value of the wrong kind, a string or an indicator count larger
// than what is left) ends the reading and the charts before it are kept. Within a readable chart:
// an unknown source type leaves the chart out; an unknown interval, chart type or zoom level is
// replaced (daily, line, level 1); items with a kind outside 0..30 or a pane outside 0..8 are
// left out (a bad first item becomes the usual price record); a size of zero or less is kept but
// named, for the placing to replace.
GroupFileContents DecodeGroupFile(std::span<const std::uint8_t> bytes);

// Reads a group file; when parts of it cannot be used, shows one message naming the file and
// each part. Throws EInOutError when the file cannot be opened or read.
TGroupRecList ReadGroupFile(const std::string& path, IMessageSink& messages);

// The message for the problems of a group file (empty when there are none).
std::string GroupProblemsMessage(const std::string& path, const std::vector<std::string>& problems);

}  // namespace tickwise
