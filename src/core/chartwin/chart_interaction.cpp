#include "core/chartwin/chart_interaction.h"

#include <algorithm>

#include "core/common/text_convert.h"
#include "core/indicators/indicator_catalogue.h"
#include "core/render/number_picture.h"

namespace tickwise {
namespace {

constexpr std::int64_t kUnscrolledTail = 100;  // the oldest 100 records are never scrolled to
constexpr int kLeftMargin = 12;
constexpr const char* kValuePicture = " ##0.#0## ; -##0.#0## ";

}  // namespace

int CursorOf(ChartMode mode) {
  switch (mode) {
    case ChartMode::ReadValues:
      return 6;
    case ChartMode::ChannelLine:
    case ChartMode::TrendLine:
      return 12;
    case ChartMode::RemoveIndicators:
      return 5;
    case ChartMode::Compress:
      return 8;
    case ChartMode::Expand:
      return 9;
    case ChartMode::Fibonacci:
      return 10;
    case ChartMode::Pitchfork:
      return 11;
    case ChartMode::None:
      break;
  }
  return kDefaultCursor;
}

std::int32_t ScrollBackOffset(std::int32_t bar_offset, std::int32_t scroll_step,
                              std::int64_t record_count, bool to_oldest) {
  if (record_count <= kUnscrolledTail) return bar_offset;
  const std::int64_t oldest = record_count - kUnscrolledTail;
  if (to_oldest) return static_cast<std::int32_t>(std::min<std::int64_t>(oldest, INT32_MAX));
  const std::int64_t next = static_cast<std::int64_t>(bar_offset) + scroll_step;
  return next < oldest ? static_cast<std::int32_t>(next) : bar_offset;
}

std::int32_t ScrollForwardOffset(std::int32_t bar_offset, std::int32_t scroll_step,
                                 bool to_newest) {
  if (to_newest) return 1;
  return static_cast<std::int64_t>(bar_offset) > static_cast<std::int64_t>(scroll_step) + 1
             ? bar_offset - scroll_step
             : 1;
}

std::optional<std::size_t> CheckedStepItem(std::int32_t scroll_step) {
  const auto it = std::find(kScrollSteps.begin(), kScrollSteps.end(), scroll_step);
  if (it == kScrollSteps.end()) return std::nullopt;
  return static_cast<std::size_t>(it - kScrollSteps.begin());
}

ClientPoint StepPopupCentre(int client_width, int client_height) {
  return {client_width / 2, client_height / 2};
}

std::optional<int> ValueSlot(int x, int bar_spacing, int visible_bars, const PriceWindow& prices) {
  if (bar_spacing <= 0) return std::nullopt;
  const int slot = (x - kLeftMargin) / bar_spacing + (511 - visible_bars) + 2;
  if (slot < 1 || slot > 511) return std::nullopt;
  // Below the oldest loaded bar the slots hold the end mark or bars of an earlier window.
  for (int s = 511; s >= slot; --s)
    if (prices[static_cast<std::size_t>(s)].Date == 0) return std::nullopt;
  return slot;
}

std::string ValuesCaption(const PriceRec& bar, const LocaleFormat& locale) {
  const char decimal = locale.DecimalSeparator;
  std::string caption = FormatShortDate(bar.Date, locale) + " ";
  const std::pair<const char*, float> optional_fields[] = {
      {"O=", bar.Open}, {"H=", bar.High}, {"L=", bar.Low}};
  for (const auto& [word, value] : optional_fields)
    if (value != 0) caption += word + FormatPicture(kValuePicture, value, decimal) + " ";
  caption += "C=" + FormatPicture(kValuePicture, bar.Close, decimal) + " ";
  return caption;
}

bool IsOscillatorKind(int kind) {
  return kind > 0 && !IsOverlayKind(kind);
}

bool DropNeedsHighLowClose(int kind) {
  const IndicatorInfo* info = FindIndicatorInfo(kind);
  return info != nullptr && info->drop_needs_high_low_close;
}

std::uint8_t DropTargetPane(int oscillators, int y, int client_height) {
  const double h = client_height;
  switch (oscillators) {
    case 0:
      return 4;
    case 1:
      return y >= 0.75 * h ? 4 : 5;
    case 2:
      if (y >= 0.75 * h) return 4;
      return y >= 0.5 * h ? 5 : 8;
    default:
      if (y >= 0.83 * h) return 6;
      return y >= 0.67 * h ? 7 : 8;
  }
}

std::vector<IndicatorRequest> RequestsForIndicators(const std::vector<KindAndPane>& indicators) {
  static constexpr std::uint8_t kOne[] = {4};
  static constexpr std::uint8_t kTwo[] = {5, 4};
  static constexpr std::uint8_t kThree[] = {8, 7, 6};
  const int oscillators =
      static_cast<int>(std::count_if(indicators.begin(), indicators.end(),
                                     [](const auto& i) { return IsOscillatorKind(i.kind); }));
  if (oscillators > kMaxOscillatorPanes) return {};
  const std::uint8_t* defaults = oscillators == 1 ? kOne : (oscillators == 2 ? kTwo : kThree);
  const auto price_pane = static_cast<std::uint8_t>(std::min(oscillators, 2));
  std::vector<IndicatorRequest> requests{{0, price_pane}};
  int k = 0;
  for (const KindAndPane& indicator : indicators) {
    std::uint8_t pane = price_pane;
    if (IsOscillatorKind(indicator.kind)) pane = indicator.pane.value_or(defaults[k++]);
    requests.push_back({static_cast<std::uint8_t>(indicator.kind), pane});
  }
  return requests;
}

}  // namespace tickwise
