// A real chart for the export tests: 300 bars of candles with an overlay and a pane below, drawn
// by the renderer on whatever surface a test gives it.
#pragma once

#include <QGuiApplication>
#include <memory>

#include "core/indicators/indicator_factory.h"
#include "core/indicators/plot_rec_list.h"
#include "core/render/bmp_chart_obj.h"
#include "samplegen/sample_data.h"

namespace tickwise::testing {

// Fonts, images and the clipboard need a GUI application; the tests run offscreen.
inline void EnsureGuiApplication() {
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "tickwise_platform_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
  }
}

struct ChartInputs {
  PriceWindow Window{};
  TPlotRecList List;
};

inline std::unique_ptr<ChartInputs> MakeChartInputs() {
  auto in = std::make_unique<ChartInputs>();
  const auto bars = samples::GenerateSeries(5, 300, 40000, 30);
  for (int k = 0; k < 300; ++k)
    in->Window[static_cast<std::size_t>(212 + k)] = bars[static_cast<std::size_t>(k)];
  const TPlotRecList settings = FactorySettings();
  auto price = std::make_unique<TOscObj>();
  price->CopyFrom(settings[0]);
  price->SetDataFormat(5);
  price->SetStyle(4);
  price->SetPane(1);
  in->List.Add(std::move(price));
  for (IndicatorKind kind : {IndicatorKind{12}, IndicatorKind{13}}) {
    auto indicator = CreateIndicator(kind);
    indicator->CopyFrom(settings[kind]);
    indicator->SetPane(kind == 12 ? 1 : 4);
    in->List.Add(std::move(indicator));
  }
  return in;
}

// The renderer's inputs for a screen drawing of `width` x `height`.
inline ChartRenderInput ScreenChartInput(ChartInputs& in, int width, int height,
                                         BitmapFactory make_bitmap) {
  ChartRenderInput input;
  input.ClientWidth = width;
  input.ClientHeight = height;
  input.Title = "ACME";
  input.PlotList = &in.List;
  input.Prices = &in.Window;
  input.MakeBitmap = std::move(make_bitmap);
  return input;
}

// The screen drawing itself.
inline ChartRenderResult DrawScreenChart(ChartInputs& in, int width, int height,
                                         BitmapFactory make_bitmap) {
  return TBmpChartObj(ScreenChartInput(in, width, height, std::move(make_bitmap))).DrawChart();
}

}  // namespace tickwise::testing
