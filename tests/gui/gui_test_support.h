// What the widget tests share: one QApplication on the offscreen platform, a program folder of
// their own with price files, and a main window over a store and a message recorder.
#pragma once

#include <QApplication>
#include <QRect>
#include <memory>
#include <ostream>
#include <string>

#include "core/common/message_sink.h"
#include "core/shell/app_state.h"
#include "core/shell/registry_values.h"
#include "gui/main_window.h"
#include "support/temp_dir.h"

// Readable failures of Qt geometry values.
inline void PrintTo(const QSize& s, std::ostream* os) {
  *os << s.width() << "x" << s.height();
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
  *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << "x" << r.height();
}

namespace tickwise::gui_testing {

void EnsureApplication();

// Writes an ASCII price file of `bars` trading days into `dir`; returns its path.
std::string WritePriceFile(const std::string& dir, const std::string& name, int bars,
                           unsigned seed = 7);

struct Desk {
  Desk();
  ~Desk();
  testing::TempDir dir;
  std::string data_dir;
  RecordingMessageSink messages;
  MemorySettingsStore store;
  std::unique_ptr<AppState> app;
  std::unique_ptr<gui::MainWindow> main;
  // Starts the main window (after the test has filled the store as it wants).
  gui::MainWindow& Start();
};

}  // namespace tickwise::gui_testing
