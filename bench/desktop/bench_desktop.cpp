// The desktop program's own speed, on the offscreen platform: from Ctrl+F8 to the new chart
// painted (a 508 x 327 chart of a 2,500-line file with three indicators), and from the start of
// the program's own work (application state, kept values, main window) to the main window shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "core/common/day_number.h"
#include "core/shell/app_state.h"
#include "core/shell/main_state.h"
#include "core/shell/registry_values.h"
#include "gui/main_window.h"
#include "samplegen/sample_data.h"

namespace tickwise {
namespace {

std::string BenchFolder(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / "tickwise-desktop-bench" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

void EnsureApplication() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tickwise_desktop_bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

void BM_StartToMainWindowShown(benchmark::State& state) {
  EnsureApplication();
  const std::string home = BenchFolder("start");
  SilentMessageSink messages;
  MemorySettingsStore store;
  { AppState first_start(home, messages); }  // the factory settings exist, as after a first run
  for (auto _ : state) {
    AppState app(home, messages);
    gui::MainWindow main(app, store, messages);
    main.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(main.isVisible());
    state.PauseTiming();
    main.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToMainWindowShown)->Unit(benchmark::kMillisecond);

void BM_CtrlF8ToPaintedChart(benchmark::State& state) {
  EnsureApplication();
  const std::string home = BenchFolder("ctrlf8");
  const std::string file = home + "/ACME.csv";
  samples::WriteAsciiFile(file, samples::GenerateSeries(11, 2500, EncodeDate(2010, 1, 4), 50.0),
                          samples::AsciiStyle{});
  SilentMessageSink messages;
  MemorySettingsStore store;
  AppState app(home + "/program", messages);
  gui::MainWindow main(app, store, messages);
  main.show();
  QApplication::processEvents();
  auto open =
      main.State().ApplyPickResult(PickResultForFile(file, {file}, Interval::Daily), main.Frame());
  // Three indicators: a moving average and Bollinger bands over the prices, MACD below.
  main.State().NextIndicators = {{0, 1}, {1, 0}, {12, 0}, {14, 4}};
  open->args.requests = main.State().NextIndicators;
  gui::ChartWindow* first = main.OpenChartWindow(*open);
  main.State().Selected.Activated(first->Id());
  for (auto _ : state) {
    // Pressed in the selected chart, as a user does.
    QTest::keyClick(first, Qt::Key_F8, Qt::ControlModifier);
    QApplication::processEvents();  // the main window's key runs after the chart's key event
    gui::ChartWindow* chart = main.ChartWindows().front();
    chart->repaint();  // painted on screen
    state.PauseTiming();
    if (chart == first || chart->frameGeometry().size() != QSize(508, 327)) {
      state.SkipWithError("Ctrl+F8 built no 508 x 327 chart");
      break;
    }
    delete chart;
    QApplication::processEvents();
    state.ResumeTiming();
  }
  main.close();
}
BENCHMARK(BM_CtrlF8ToPaintedChart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tickwise

BENCHMARK_MAIN();
