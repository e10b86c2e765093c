/*
 * Writes chart groups as a value stream and reads them back without trusting the bytes.
 * DecodeGroupFile reads each chart's fields into a RawChart inside a try block, so a stream error
 * ends the reading with a numbered problem line while earlier charts are kept. TakeChart then
 * checks the raw integers, mends or drops what is out of range, and adds the chart. WriteData
 * writes the fields in the order the decoder reads them, so the two must change together.
 */
#include "core/shell/group_file.h"

#include <string_view>

#include "core/common/errors.h"
#include "core/common/safe_file.h"
#include "core/common/texts.h"
#include "core/common/value_stream.h"
#include "core/indicators/osc_obj.h"

namespace tickwise {
namespace {

// The highest accepted values of the stored integers; source, interval and chart type are checked
// against them before the casts in TakeChart.
constexpr std::int32_t kLastSourceType = 4;
constexpr std::int32_t kLastInterval = 2;
constexpr std::int32_t kLastChartType = 4;
constexpr std::int32_t kMinZoom = 1;
constexpr std::int32_t kMaxZoom = 3;
constexpr std::int32_t kLastPane = 8;
// The smallest item: two integers of tag and one byte each.
constexpr std::size_t kMinItemBytes = 4;

// `text` with "%1" and "%2" replaced by the values.
std::string Fill(std::string_view text, const std::string& first, const std::string& second = {}) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only "%1" and "%2" are replaced; any other percent sign, or one at the very end, is copied
    // as it stands: "%1 x" with "7" gives "7 x".
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out += text[i + 1] == '1' ? first : second;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Prefixes a reason with the chart's 1-based position in the file.
std::string ChartLine(std::size_t number, std::string_view reason) {
  return std::string(texts::kGroupChart) + std::to_string(number) + ": " + std::string(reason);
}

// The integers of one chart as they stand in the file, before they are checked.
struct RawChart {
  std::string caption, first, second;
  std::int32_t source = 0, zoom = 0, interval = 0, chart_type = 0;
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> items;
};

// Checks one readable chart; adds it to `out` when it can be used.
void TakeChart(const RawChart& raw, std::size_t number, GroupFileContents& out) {
  auto note = [&](std::string_view reason) { out.Problems.push_back(ChartLine(number, reason)); };
  // An unknown source type drops the whole chart; it is the only check here that returns before
  // the chart is built.
  if (raw.source < 0 || raw.source > kLastSourceType) {
    note(Fill(texts::kGroupBadSource, std::to_string(raw.source)));
    return;
  }
  TGroupRecObj chart;
  chart.Caption = raw.caption;
  chart.FirstName = raw.first;
  chart.SecondName = raw.second;
  chart.Source = static_cast<SourceType>(raw.source);
  chart.Zoom = raw.zoom;
  // A zoom outside 1..3 is noted and reset to 1; the interval and chart type below keep the
  // record's defaults (daily, 0) when they are noted.
  if (raw.zoom < kMinZoom || raw.zoom > kMaxZoom) {
    note(Fill(texts::kGroupBadZoom, std::to_string(raw.zoom)));
    chart.Zoom = kMinZoom;
  }
  if (raw.interval >= 0 && raw.interval <= kLastInterval) {
    chart.ChartInterval = static_cast<Interval>(raw.interval);
  } else {
    note(Fill(texts::kGroupBadInterval, std::to_string(raw.interval)));
  }
  if (raw.chart_type >= 0 && raw.chart_type <= kLastChartType) {
    chart.ChartType = static_cast<std::uint8_t>(raw.chart_type);
  } else {
    note(Fill(texts::kGroupBadChartType, std::to_string(raw.chart_type)));
  }
  chart.Left = raw.left;
  chart.Top = raw.top;
  chart.Width = raw.width;
  chart.Height = raw.height;
  // A size of zero or less is only noted; the numbers are kept as read.
  if (raw.width <= 0 || raw.height <= 0)
    note(
        Fill(texts::kGroupBadSize, std::to_string(raw.width) + " x " + std::to_string(raw.height)));

  for (std::size_t i = 0; i < raw.items.size(); ++i) {
    const auto [kind, pane] = raw.items[i];
    const bool kind_ok = kind >= 0 && kind <= kIndicatorKindCount;
    const bool pane_ok = pane >= 0 && pane <= kLastPane;
    if (i == 0) {
      // The price record leads every drawing list; without a sound one the chart takes the
      // usual price request so that no indicator moves into its place.
      if (kind == 0 && pane_ok) {
        chart.Items.push_back({0, static_cast<std::uint8_t>(pane)});
      } else {
        note(texts::kGroupBadPriceItem);
        // With a second name the chart is a relative-strength chart, so that default request takes
        // the place of the bad first item.
        chart.Items.push_back(raw.second.empty() ? kPriceChartRequest : kRelativeStrengthRequest);
      }
      continue;
    }
    // Kind is tested before pane, so an item bad in both gives one line, about its kind; i is the
    // item's position in the file.
    if (!kind_ok) {
      note(Fill(texts::kGroupBadKind, std::to_string(i), std::to_string(kind)));
    } else if (!pane_ok) {
      note(Fill(texts::kGroupBadPane, std::to_string(i), std::to_string(pane)));
    } else {
      chart.Items.push_back({static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(pane)});
    }
  }
  out.Charts.Add(std::move(chart));
}

}  // namespace

// The field order here is the file format: it must match the reads in DecodeGroupFile one for one.
void TGroupRecObj::WriteData(ValueWriter& writer) const {
  writer.WriteString(Caption);
  writer.WriteString(FirstName);
  writer.WriteString(SecondName);
  writer.WriteInteger(static_cast<std::int32_t>(Source));
  writer.WriteInteger(Zoom);
  writer.WriteInteger(static_cast<std::int32_t>(ChartInterval));
  writer.WriteInteger(ChartType);
  writer.WriteInteger(Left);
  writer.WriteInteger(Top);
  writer.WriteInteger(Width);
  writer.WriteInteger(Height);
  writer.WriteInteger(static_cast<std::int32_t>(Items.size()));
  for (const IndicatorRequest& item : Items) {
    writer.WriteInteger(item.kind);
    writer.WriteInteger(item.pane);
  }
}

std::vector<std::uint8_t> TGroupRecList::Encode() const {
  ValueWriter writer;
  writer.WriteListBegin();
  for (const TGroupRecObj& record : items_) record.WriteData(writer);
  writer.WriteListEnd();
  return writer.Bytes();
}

void TGroupRecList::SaveToFile(const std::string& path) const {
  const std::vector<std::uint8_t> bytes = Encode();
  ReplaceFileContents(path,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

GroupFileContents DecodeGroupFile(std::span<const std::uint8_t> bytes) {
  GroupFileContents out;
  const std::size_t total = bytes.size();
  // The reader works on its own copy of the bytes; total is kept to measure what is left after
  // each count.
  ValueReader reader(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  // Input that does not open with the list tag, empty input included, gives one problem line and
  // no charts.
  if (total == 0 || reader.PeekTag() != value_tag::kListBegin) {
    out.Problems.emplace_back(texts::kGroupNotAGroupFile);
    return out;
  }
  reader.ReadListBegin();
  for (std::size_t number = 1;; ++number) {
    RawChart raw;
    try {
      // The list-end tag ends the loop without a problem line; every other exit adds one.
      if (reader.EndOfList()) break;
      raw.caption = reader.ReadString();
      raw.first = reader.ReadString();
      raw.second = reader.ReadString();
      raw.source = reader.ReadInteger();
      raw.zoom = reader.ReadInteger();
      raw.interval = reader.ReadInteger();
      raw.chart_type = reader.ReadInteger();
      raw.left = reader.ReadInteger();
      raw.top = reader.ReadInteger();
      raw.width = reader.ReadInteger();
      raw.height = reader.ReadInteger();
      const std::int32_t count = reader.ReadInteger();
      // Nothing is reserved for a count the rest of the file cannot hold.
      const std::size_t left_over = total - reader.Position();
      // A negative count becomes a stream error, so it is reported like any unreadable chart.
      if (count < 0) throw EStreamReadError("negative indicator count");
      if (static_cast<std::size_t>(count) > left_over / kMinItemBytes) {
        out.Problems.push_back(
            ChartLine(number, Fill(texts::kGroupTooManyItems, std::to_string(count))));
        break;
      }
      raw.items.reserve(static_cast<std::size_t>(count));
      for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t kind = reader.ReadInteger();
        const std::int32_t pane = reader.ReadInteger();
        raw.items.emplace_back(kind, pane);
      }
    } catch (const EStreamReadError&) {
      out.Problems.push_back(ChartLine(number, texts::kGroupUnreadable));
      // Reading stops at the first broken chart; the charts already taken stay in out.
      break;
    }
    TakeChart(raw, number, out);
  }
  return out;
}

TGroupRecList ReadGroupFile(const std::string& path, IMessageSink& messages) {
  const std::string bytes = ReadFileContents(path);
  GroupFileContents contents = DecodeGroupFile(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  // The problems are shown as one message, and the sound charts are returned either way.
  if (!contents.Problems.empty())
    messages.ShowMessage(GroupProblemsMessage(path, contents.Problems));
  return std::move(contents.Charts);
}

std::string GroupProblemsMessage(const std::string& path,
                                 const std::vector<std::string>& problems) {
  if (problems.empty()) return {};
  std::string text = std::string(texts::kGroupFileDamaged) + path;
  // Each problem goes on its own line after the path, joined with CR LF.
  for (const std::string& line : problems) text += "\r\n" + line;
  return text;
}

}  // namespace tickwise
