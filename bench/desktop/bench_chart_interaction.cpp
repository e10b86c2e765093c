// Inside a 1920 x 1080 chart window on the offscreen platform: one scroll step (the price window
// reloaded, the chart rendered and painted), a cross-hair move and a rubber-band move (only the
// strips of the feedback lines painted again, no render), and a render at device pixel ratio 1
// and 2 (a 200 % screen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <filesystem>

#include "core/common/day_number.h"
#include "core/shell/app_state.h"
#include "core/shell/main_state.h"
#include "core/shell/registry_values.h"
#include "gui/main_window.h"
#include "samplegen/sample_data.h"

namespace tickwise {
namespace {

void EnsureApplication() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tickwise_desktop_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// A main window with one 1920 x 1080 chart of a 2,500-line file with three indicators, shown,
// painted and selected.
class BigChart {
 public:
  BigChart() {
    EnsureApplication();
    const auto dir = std::filesystem::temp_directory_path() / "tickwise-desktop-bench" / "inside";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "ACME.csv").string();
    samples::WriteAsciiFile(file, samples::GenerateSeries(11, 2500, EncodeDate(2010, 1, 4), 50.0),
                            samples::AsciiStyle{});
    app_ = std::make_unique<AppState>((dir / "program").string(), messages_);
    main_ = std::make_unique<gui::MainWindow>(*app_, store_, messages_);
    main_->show();
    QApplication::processEvents();
    ChartToOpen open;
    open.args.first_name = file;
    open.args.requests = {{0, 1}, {1, 0}, {12, 0}, {14, 4}};
    open.bounds = {0, 0, 1920, 1080};
    chart_ = main_->OpenChartWindow(open);
    if (!chart_) return;
    chart_->setGeometry(0, 0, 1920, 1080);
    QApplication::processEvents();
    chart_->RenderChart();
    chart_->repaint();
    main_->ChartActivated(*chart_);
  }
  ~BigChart() {
    if (main_) main_->close();
  }
  bool Ready() const { return chart_ && chart_->size() == QSize(1920, 1080); }
  void Mode(ChartMode mode) { main_->ModeButtonClicked(mode); }
  gui::ChartWindow& Chart() { return *chart_; }

  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(chart_->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(chart_, &event);
  }
  void Wheel(int delta) {
    const QPoint at(900, 500);
    QWheelEvent event(QPointF(at), QPointF(chart_->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart_, &event);
  }

 private:
  SilentMessageSink messages_;
  MemorySettingsStore store_;
  std::unique_ptr<AppState> app_;
  std::unique_ptr<gui::MainWindow> main_;
  gui::ChartWindow* chart_ = nullptr;
};

void BM_ChartScrollStep(benchmark::State& state) {
  BigChart big;
  if (!big.Ready()) {
    state.SkipWithError("no 1920 x 1080 chart");
    return;
  }
  int direction = -120;  // down: older bars first
  for (auto _ : state) {
    big.Wheel(direction);
    big.Chart().repaint();
    direction = -direction;
  }
}
BENCHMARK(BM_ChartScrollStep)->Unit(benchmark::kMillisecond);

// Moves with the left button held in `mode`, painting what changed after each.
void MoveWithButtonHeld(benchmark::State& state, ChartMode mode) {
  BigChart big;
  if (!big.Ready()) {
    state.SkipWithError("no 1920 x 1080 chart");
    return;
  }
  big.Mode(mode);
  big.Mouse(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
  int step = 0;
  const int renders = big.Chart().RenderCount();
  for (auto _ : state) {
    const QPoint at(600 + (step % 400), 400 + (step % 300));
    big.Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();  // paints the strips of the old and the new lines
    ++step;
  }
  if (big.Chart().RenderCount() != renders) state.SkipWithError("a move rendered the chart");
  big.Mouse(QEvent::MouseButtonRelease, {600, 400}, Qt::LeftButton, Qt::NoButton);
}

void BM_CrossHairMove(benchmark::State& state) {
  MoveWithButtonHeld(state, ChartMode::ReadValues);
}
BENCHMARK(BM_CrossHairMove)->Unit(benchmark::kMicrosecond);

void BM_RubberBandMove(benchmark::State& state) {
  MoveWithButtonHeld(state, ChartMode::TrendLine);
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMicrosecond);

// The render alone at device pixel ratio 1 or 2 (argument: the ratio).
void BM_ChartRenderAtRatio(benchmark::State& state) {
  BigChart big;
  if (!big.Ready()) {
    state.SkipWithError("no 1920 x 1080 chart");
    return;
  }
  big.Chart().SetDevicePixelRatioOverride(static_cast<double>(state.range(0)));
  for (auto _ : state) big.Chart().RenderChart();
}
BENCHMARK(BM_ChartRenderAtRatio)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwise
