/*
 * Gives the widget tests one process-wide QApplication, seeded price files, and a Desk that builds
 * the app state at once but the main window only on Start, so a test can fill the store first.
 */
#include "gui_test_support.h"

#include <filesystem>

#include "core/common/day_number.h"
#include "samplegen/sample_data.h"

namespace tickwise::gui_testing {

void EnsureApplication() {
  if (QApplication::instance()) return;
  // Statics, because QApplication needs argc and argv to stay valid for as long as it lives.
  static int argc = 1;
  static char name[] = "tickwise_gui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

std::string WritePriceFile(const std::string& dir, const std::string& name, int bars,
                           unsigned seed) {
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/" + name;
  samples::WriteAsciiFile(path, samples::GenerateSeries(seed, bars, EncodeDate(2015, 1, 5), 40.0),
                          samples::AsciiStyle{});
  return path;
}

Desk::Desk() {
  EnsureApplication();
  data_dir = dir.File("data");
  app = std::make_unique<AppState>(dir.File("home"), messages);
}

Desk::~Desk() {
  // The window was made over *app, so it is released before the state it was built on.
  main.reset();
  app.reset();
}

gui::MainWindow& Desk::Start() {
  main = std::make_unique<gui::MainWindow>(*app, store, messages);
  main->show();
  QApplication::processEvents();
  return *main;
}

}  // namespace tickwise::gui_testing
