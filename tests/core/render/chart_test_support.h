// Charts drawn on the recording surface: price windows, price records and indicators of fixed
// values, made by the tests themselves.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/common/day_number.h"
#include "core/indicators/osc_obj.h"
#include "core/indicators/plot_rec_list.h"
#include "core/render/bmp_chart_obj.h"
#include "core/render/recording_surface.h"

namespace tickwise::render_testing {

// A price window holding `bars` (oldest first), the newest in slot 511.
inline PriceWindow WindowOf(const std::vector<PriceRec>& bars) {
  PriceWindow window{};
  const int n = static_cast<int>(bars.size());
  for (int k = 0; k < n; ++k)
    window[static_cast<std::size_t>(512 - n + k)] = bars[static_cast<std::size_t>(k)];
  return window;
}

// `count` calendar days from (year, month, day), each bar rising by `step` from `start`.
inline std::vector<PriceRec> DailyBars(int count, int year, int month, int day, float start,
                                       float step, int days_between = 1) {
  std::vector<PriceRec> bars;
  double date = EncodeDate(year, month, day);
  for (int i = 0; i < count; ++i) {
    const float c = start + step * static_cast<float>(i);
    PriceRec r;
    r.Date = date;
    r.Open = c - step / 2;
    r.High = c + 1;
    r.Low = c - 1;
    r.Close = c;
    r.Volume = 1000;
    bars.push_back(r);
    date += days_between;
  }
  return bars;
}

inline std::unique_ptr<TOscObj> PriceRecord(std::uint8_t style, std::uint8_t pane = 0,
                                            std::uint8_t interval = 0,
                                            std::int32_t background = 0xC0C0C0) {
  auto rec = std::make_unique<TOscObj>();
  rec->Kind = 0;
  rec->Format = 5;
  rec->Style = style;
  rec->Pane = pane;
  rec->Interval = interval;
  rec->ChartColors = {background, 0x000000, 0x000000, 0x000000};
  return rec;
}

// An indicator whose computation writes fixed values.
class FixedIndicator : public TOscObj {
 public:
  using Filler = std::function<void(OscBuffer&)>;
  FixedIndicator(IndicatorKind kind, std::uint8_t style, int lines, Filler fill,
                 std::int32_t shortfall = 0)
      : fill_(std::move(fill)), shortfall_(shortfall) {
    Kind = kind;
    Style = style;
    NumLines = lines;
    LineColors = {0x0000FF, 0x00FF00, 0xFF0000};
    BandColor = 0x00FFFF;
    Overlay = kind <= 12;
    Pane = kind <= 12 ? 0 : 4;  // the price pane of a chart without other panes, or the lowest
  }
  void Calc(const PriceWindow&, OscBuffer& buffer, std::int32_t& shortfall,
            CalcContext&) override {
    fill_(buffer);
    shortfall = shortfall_;
  }

 private:
  Filler fill_;
  std::int32_t shortfall_;
};

// Fills value `line` of the slots first..511 with f(slot).
inline FixedIndicator::Filler Fill(int line, int first, std::function<float(int)> f) {
  return [=](OscBuffer& b) {
    for (int i = first; i <= 511; ++i)
      b[static_cast<std::size_t>(i)][static_cast<std::size_t>(line)] = f(i);
  };
}

// A renderer on a recording bitmap of the given size, screen 1920 x 1080: set `input`, Draw, then
// read `result`, the renderer's scratch values and the recorded drawing.
struct RecordedChart {
  PriceWindow window{};
  TPlotRecList list;
  RecordingMessageSink errors;
  ChartRenderInput input;
  std::unique_ptr<TBmpChartObj> renderer;
  ChartRenderResult result;

  RecordedChart(int width, int height) {
    input.ClientWidth = width;
    input.ClientHeight = height;
    input.Title = "XYZ";
    input.Zoom = 1;
    input.PlotList = &list;
    input.Prices = &window;
    input.ErrorSink = &errors;
    input.MakeBitmap = [](int w, int h) { return std::make_unique<RecordingSurface>(w, h); };
  }
  void Draw() {
    renderer = std::make_unique<TBmpChartObj>(input);
    result = renderer->DrawChart();
  }
  const ChartLayoutResult& Layout() const { return result.Layout; }
  TBmpChartObj::ScratchView Scratch() const { return renderer->ScratchForTests(); }
  RecordingSurface& Surface() { return static_cast<RecordingSurface&>(*result.Bitmap); }
  // Ops of a type drawn with a pen colour.
  std::vector<RecordedOp> LinesIn(Colour colour) {
    std::vector<RecordedOp> out;
    for (const auto& op : Surface().OpsOf(RecordedOp::Type::Line))
      if (op.PenColour == colour) out.push_back(op);
    return out;
  }
};

}  // namespace tickwise::render_testing
